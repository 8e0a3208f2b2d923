#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files.h"

namespace corvani::test {

// An https server that serves fixed bodies by path. Its certificate comes from an authority made
// for it alone, which a client trusts through `certificate_authority()`.
class HttpsServer {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  struct Request {
    std::string method;
    std::string target;
    Headers headers;

    // The first header of that name, in any letter case; empty when there is none.
    std::string header(std::string_view name) const;
  };

  // On any free port when `port` is 0, on 127.0.0.1 and certified for it.
  explicit HttpsServer(std::uint16_t port = 0);
  // On an IPv4 address of this machine, with a certificate for the names of `certified_for`, as
  // a certificate lists them: "DNS:pictures.example,IP:100.128.0.1".
  HttpsServer(std::string address, std::uint16_t port, const std::string& certified_for);
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;
  ~HttpsServer();

  // The authority's certificate, as a PEM file.
  const Path& certificate_authority() const;

  std::uint16_t port() const;
  // "https://{address}:{port}".
  std::string origin() const;

  // Answers requests for `path`, whatever their query, with the status, the headers and the body (a
  // HEAD request gets the head alone). Any other path is answered 404.
  void serve(const std::string& path, std::string body, unsigned status = 200,
             Headers headers = {});
  void redirect(const std::string& path, std::string location, unsigned status = 302);

  // The request targets, path and query, in the order in which they came.
  std::vector<std::string> targets() const;
  std::vector<Request> requests() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace corvani::test
