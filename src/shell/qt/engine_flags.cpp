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
  qputenv(kFlagsVariable, flags);
}

}  // namespace corvani::shell::qt
