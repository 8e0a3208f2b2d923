// Applies the chosen theme before the first paint, so that a light choice on a dark system does not
// open dark and then flash. It is a file because the security policy runs no inline script.
try {
  const { appearance } = JSON.parse(localStorage.getItem('helix-prefs'));
  if (appearance === 'light' || appearance === 'dark') {
    document.documentElement.dataset.theme = appearance;
  }
} catch {
  // Without readable preferences the system's theme holds.
}
