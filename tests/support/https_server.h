#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/files.h"

namespace corvani::test {

// An https server on 127.0.0.1 that serves fixed bodies by path. Its certificate comes from an
// authority made for it alone, which a client trusts through `certificate_authority()`.
class HttpsServer {
 public:
  explicit HttpsServer(std::uint16_t port);
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;
  ~HttpsServer();

  // The authority's certificate, as a PEM file.
  const Path& certificate_authority() const;

  // Answers requests for `path`, whatever their query, with the status and the body. Any other
  // path is answered 404.
  void serve(const std::string& path, std::string body, unsigned status = 200);

  // The request targets, path and query, in the order in which they came.
  std::vector<std::string> targets() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace corvani::test
