// corvani-bench-floor: a bare web view showing an empty page, in a window of the program's size.
// What the window costs before any of the program's own work: its start and its memory.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

namespace {

constexpr int kWidth = 980;  // The program's first window, inside its frame.
constexpr int kHeight = 740;

}  // namespace

int main(int argc, char** argv) {
  const QApplication application(argc, argv);
  QWebEngineView view;
  view.setWindowTitle("Corvani floor");
  view.resize(kWidth, kHeight);
  view.load(QUrl("data:text/html,<!doctype html><title>Floor</title>"));
  view.show();
  return QApplication::exec();
}
