#include "shell/qt/page.h"

#include <QWebEngineProfile>

#include "shell/qt/page_scheme.h"

namespace corvani::shell::qt {
namespace {

bool is_link_for_the_browser(const QUrl& address) {
  const QString scheme = address.scheme();
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

// Stands in for the window that a link with a target asked for: it takes the address of its first
// navigation, loads nothing and goes.
class LinkCatcher : public QWebEnginePage {
 public:
  LinkCatcher(QWebEngineProfile* profile, Page::OpenLink open_link, QObject* parent)
      : QWebEnginePage(profile, parent), open_link_(std::move(open_link)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& address, NavigationType /*type*/,
                               bool /*is_main_frame*/) override {
    if (!caught_ && address != QUrl("about:blank")) {
      caught_ = true;
      if (is_link_for_the_browser(address)) {
        open_link_(address);
      }
      deleteLater();
    }
    return false;
  }

 private:
  Page::OpenLink open_link_;
  bool caught_ = false;
};

}  // namespace

Page::Page(QWebEngineProfile* profile, OpenLink open_link, QObject* parent)
    : QWebEnginePage(profile, parent), open_link_(std::move(open_link)) {
  connect(this, &QWebEnginePage::featurePermissionRequested, this, &Page::answer_permission);
}

bool Page::acceptNavigationRequest(const QUrl& address, NavigationType /*type*/,
                                   bool /*is_main_frame*/) {
  return is_page_address(address);
}

QWebEnginePage* Page::createWindow(WebWindowType /*type*/) {
  return new LinkCatcher(profile(), open_link_, this);
}

// The microphone feeds the visualiser, and only the embedded page may have it.
void Page::answer_permission(const QUrl& origin, Feature feature) {
  const bool granted = feature == MediaAudioCapture && is_page_address(origin);
  setFeaturePermission(origin, feature, granted ? PermissionGrantedByUser : PermissionDeniedByUser);
}

}  // namespace corvani::shell::qt
