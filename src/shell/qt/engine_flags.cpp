#include "shell/qt/engine_flags.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QPalette>

namespace corvani::shell::qt {
namespace {

constexpr char kFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
// The engine's scheme numbers: 0 is dark.
constexpr char kDarkScheme[] = "--blink-settings=preferredColorScheme=0";
constexpr char kReducedMotion[] = "--force-prefers-reduced-motion";
// The script engine collects the page's garbage late by default: 5 s after a library of 50,000
// tracks had been read 200 rows at a time, the renderer still held some 50 MB of answers and of
// rows drawn on the way, which one full collection then freed. In its mode for size it collects
// sooner; the page's own work is small beside the engine's drawing.
constexpr char kScriptEngine[] = "--js-flags=--optimize-for-size";
constexpr int kDarkBelowLightness = 128;

// Qt of this age tells the scheme only through the palette of the desktop's style.
bool desktop_is_dark() {
  const QPalette palette = QGuiApplication::palette();
  return palette.color(QPalette::Window).lightness() < kDarkBelowLightness;
}

}  // namespace

void pass_desktop_preferences_to_engine(bool reduced_motion) {
  QByteArray flags = qgetenv(kFlagsVariable);
  const auto add = [&flags](const char* flag) {
    flags += flags.isEmpty() ? "" : " ";
    flags += flag;
  };
  if (desktop_is_dark() && !flags.contains("preferredColorScheme")) {
    add(kDarkScheme);
  }
  if (reduced_motion && !flags.contains(kReducedMotion)) {
    add(kReducedMotion);
  }
  // Flags of the user's own for the script engine stand instead.
  if (!flags.contains("--js-flags")) {
    add(kScriptEngine);
  }
  qputenv(kFlagsVariable, flags);
}

}  // namespace corvani::shell::qt
