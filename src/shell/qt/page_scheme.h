#pragma once

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <string>

#include "shell/embedded_files.h"

namespace corvani::shell::qt {

// The page's own origin. Served from memory, so no port is opened for it.
inline constexpr char kPageScheme[] = "corvani";
inline constexpr char kPageHost[] = "app";

// Before the application object exists.
void register_page_scheme();

QUrl page_address(const std::string& file);
bool is_page_address(const QUrl& address);

class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  PageSchemeHandler(EmbeddedFiles files, std::string security_policy, QObject* parent);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  EmbeddedFiles files_;
  std::string security_policy_;
};

}  // namespace corvani::shell::qt
