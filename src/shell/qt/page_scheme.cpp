/*
 * Gives the page its own scheme, builds and recognises its addresses, and answers the web engine's
 * requests for them from the embedded files. A request passes the origin check, then the method
 * check, then the lookup, and ends in one failure or one reply. page_address and is_page_address
 * use the same scheme and host, so an address built here passes the check.
 */
#include "shell/qt/page_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "shell/qt/text.h"
#include "shell/served_file.h"

namespace corvani::shell::qt {

void register_page_scheme() {
  QWebEngineUrlScheme scheme(kPageScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Secure, so that the page has local storage, the clipboard and the microphone; with CORS, so
  // that its module scripts load.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl page_address(const std::string& file) {
  QUrl address;
  address.setScheme(kPageScheme);
  address.setHost(kPageHost);
  // The path is set as decoded text, so a "%" in a file name stays a character, and the full
  // decoding in requestStarted gives the same path back: "index.html" is looked up as
  // "/index.html".
  address.setPath(to_qt("/" + file));
  return address;
}

bool is_page_address(const QUrl& address) {
  return address.scheme() == QLatin1String(kPageScheme) &&
         address.host() == QLatin1String(kPageHost) && address.port() == -1 &&
         address.userInfo().isEmpty();
}

PageSchemeHandler::PageSchemeHandler(EmbeddedFiles files, std::string security_policy,
                                     QObject* parent)
    : QWebEngineUrlSchemeHandler(parent),
      files_(files),
      security_policy_(std::move(security_policy)) {}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl address = job->requestUrl();
  if (!is_page_address(address)) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  if (job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  auto file =
      serve_embedded_file(files_, from_qt(address.path(QUrl::FullyDecoded)), security_policy_);
  if (!file) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The job reads the buffer later, and deletes it with itself.
  auto* body = new QBuffer(job);
  // The byte array copies the body, because `file` ends with this function and the job reads
  // afterwards.
  body->setData(QByteArray(file->body.data(), static_cast<qsizetype>(file->body.size())));
  job->reply(QByteArray::fromStdString(file->content_type), body);
}

}  // namespace corvani::shell::qt
