#pragma once

#include <QWebEnginePage>
#include <functional>

namespace corvani::shell::qt {

// The page of the one window. It never leaves the embedded files: a link, a dropped file or a
// script that would take it elsewhere is refused, and an address that the page means to open in a
// new window is handed to `open_link` instead.
class Page : public QWebEnginePage {
  Q_OBJECT

 public:
  using OpenLink = std::function<void(const QUrl&)>;

  Page(QWebEngineProfile* profile, OpenLink open_link, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& address, NavigationType type,
                               bool is_main_frame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  void answer_permission(const QUrl& origin, Feature feature);

  OpenLink open_link_;
};

}  // namespace corvani::shell::qt
