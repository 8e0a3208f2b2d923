/**
 * Reads one of the page's own files as JSON. The window serves the page on a scheme of its own,
 * where `fetch` fails and XMLHttpRequest works. `fresh` asks past any cache. A file that is
 * missing or no JSON is a failure.
 */
export function loadPageJson(path: string, { fresh = false } = {}): Promise<unknown> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('GET', path);
    if (fresh) request.setRequestHeader('Cache-Control', 'no-cache');
    request.responseType = 'text';
    request.onload = () => {
      // An own scheme answers with no status at all.
      const ok = request.status === 0 || (request.status >= 200 && request.status < 300);
      if (!ok) return reject(new Error(`${path} answered ${request.status}`));
      try {
        resolve(JSON.parse(request.responseText));
      } catch (failure) {
        reject(failure);
      }
    };
    request.onerror = () => reject(new Error(`${path} could not be read`));
    request.send();
  });
}
