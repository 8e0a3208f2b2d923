/*
 * Runs a small HTTPS server on a thread of its own, with certificates made afresh for each
 * instance. The constructor creates an authority, signs the server's certificate with it, writes
 * the authority to a file for clients to trust, and starts listening. Each connection is handled
 * by a coroutine that reads one request, records it, answers from the table of routes and closes.
 * Tests fill that table and read the record from their own thread, so both are guarded by one
 * mutex.
 */
#include "support/https_server.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http.hpp>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "support/temp_folder.h"

namespace corvani::test {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

constexpr auto kValidity = std::chrono::hours(24);

// Turns an OpenSSL free function into a deleter type, so the pointers below carry no extra state.
template <class T, void (*free)(T*)>
struct Freer {
  void operator()(T* object) const { free(object); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Freer<X509, X509_free>>;

// Makes OpenSSL's return codes into an exception that names the failed step.
void check(bool succeeded, const char* step) {
  if (!succeeded) {
    throw std::runtime_error(std::string("Could not make the test certificates: ") + step);
  }
}

Key make_key() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key");
  return key;
}

void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  // Some extensions are built from the subject's or issuer's certificate, which the context
  // supplies.
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1, "extension");
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_EXTENSION_free(extension);
}

// Issued by `issuer`, or by itself when there is none.
Certificate make_certificate(const char* name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuer_key,
                             long serial, const std::string& certified_for = {}) {
  Certificate certificate(X509_new());
  X509* made = certificate.get();
  // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(made, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(made), serial);
  // Starts an hour in the past, so a clock that differs slightly does not make the certificate not
  // yet valid.
  X509_gmtime_adj(X509_getm_notBefore(made), -3600);
  X509_gmtime_adj(X509_getm_notAfter(made),
                  std::chrono::duration_cast<std::chrono::seconds>(kValidity).count());
  X509_NAME* subject = X509_get_subject_name(made);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
  // With no issuer the certificate names itself, and the caller must pass its own key as
  // issuer_key for the signature to match.
  X509_set_issuer_name(made, issuer ? X509_get_subject_name(issuer) : subject);
  X509_set_pubkey(made, key);
  if (issuer) {
    add_extension(made, issuer, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(made, issuer, NID_subject_alt_name, certified_for.c_str());
    add_extension(made, issuer, NID_ext_key_usage, "serverAuth");
  } else {
    add_extension(made, made, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(made, made, NID_key_usage, "critical,keyCertSign,cRLSign");
  }
  check(X509_sign(made, issuer_key, EVP_sha256()) > 0, "signature");
  return certificate;
}

void write_pem(const Path& file, X509* certificate) {
  FILE* stream = std::fopen(file.c_str(), "w");
  check(stream != nullptr && PEM_write_X509(stream, certificate) == 1, "file");
  std::fclose(stream);
}

struct Route {
  unsigned status = 200;
  std::string body;
  HttpsServer::Headers headers;
};

}  // namespace

// What the server thread and the tests share. The order of members matters: authority_file is
// built from folder, and acceptor from context.
struct HttpsServer::State {
  std::string address;
  TempFolder folder;
  Path authority_file = folder / "authority.pem";
  asio::io_context context;
  asio::ssl::context tls{asio::ssl::context::tls_server};
  tcp::acceptor acceptor{context};

  // Guards routes and requests; mutable so that reading the record works on a const state.
  mutable std::mutex mutex;
  std::map<std::string, Route> routes;
  std::vector<Request> requests;

  std::thread thread;

  Route route_for(const http::request<http::empty_body>& request) {
    Request seen{.method = std::string(request.method_string()),
                 .target = std::string(request.target())};
    for (const auto& field : request) {
      seen.headers.emplace_back(field.name_string(), field.value());
    }
    const std::lock_guard lock(mutex);
    // The query is left out of the lookup but kept in the record: "/a?x=1" is served by the route
    // "/a". The lookup comes before seen is moved away.
    const auto found = routes.find(seen.target.substr(0, seen.target.find('?')));
    requests.push_back(std::move(seen));
    // Returns a copy, so the lock is not held while the reply is written and a test can replace
    // the route meanwhile.
    return found != routes.end() ? found->second : Route{.status = 404, .body = "Not found"};
  }

  // A failed handshake or read throws out of the coroutine and ends only this connection. A client
  // that rejects the certificate thus leaves no entry in the record.
  asio::awaitable<void> answer(tcp::socket socket) {
    asio::ssl::stream<tcp::socket> stream(std::move(socket), tls);
    co_await stream.async_handshake(asio::ssl::stream_base::server, asio::use_awaitable);
    boost::beast::flat_buffer buffer;
    http::request<http::empty_body> request;
    co_await http::async_read(stream, buffer, request, asio::use_awaitable);

    const Route route = route_for(request);
    // The 11 stands for HTTP/1.1.
    http::response<http::string_body> response(static_cast<http::status>(route.status), 11);
    for (const auto& [name, value] : route.headers) {
      response.set(name, value);
    }
    // One request per connection: the client is told that the connection closes.
    response.keep_alive(false);
    if (request.method() == http::verb::head) {
      // A reply to HEAD states the length that GET would give but carries no body.
      response.content_length(route.body.size());
    } else {
      response.body() = route.body;
      response.prepare_payload();
    }
    co_await http::async_write(stream, response, asio::use_awaitable);
    boost::system::error_code ignored;
    // Tells the client that the reply is complete rather than cut off. An error is of no use here,
    // since the client may already be gone.
    stream.shutdown(ignored);
  }

  asio::awaitable<void> accept() {
    while (true) {
      tcp::socket socket = co_await acceptor.async_accept(asio::use_awaitable);
      // Each connection gets its own coroutine, so accepting goes on while others are being
      // answered. Detached drops any exception that one of them ends with.
      asio::co_spawn(context, answer(std::move(socket)), asio::detached);
    }
  }
};

HttpsServer::HttpsServer(std::uint16_t port) : HttpsServer("127.0.0.1", port, "IP:127.0.0.1") {}

// certified_for is independent of address, so a test can give the server a certificate for another
// host and see the client refuse it.
HttpsServer::HttpsServer(std::string address, std::uint16_t port, const std::string& certified_for)
    : state_(std::make_unique<State>()) {
  state_->address = std::move(address);
  const Key authority_key = make_key();
  const Certificate authority = make_certificate("Corvani test authority", authority_key.get(),
                                                 nullptr, authority_key.get(), 1);
  const Key server_key = make_key();
  const Certificate server =
      make_certificate(state_->address.c_str(), server_key.get(), authority.get(),
                       authority_key.get(), 2, certified_for);
  write_pem(state_->authority_file, authority.get());
  // The context takes its own references, so the certificate and key may be freed when the
  // constructor ends.
  check(SSL_CTX_use_certificate(state_->tls.native_handle(), server.get()) == 1, "server");
  check(SSL_CTX_use_PrivateKey(state_->tls.native_handle(), server_key.get()) == 1, "server key");

  const tcp::endpoint endpoint(asio::ip::make_address(state_->address), port);
  state_->acceptor.open(endpoint.protocol());
  state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  state_->acceptor.bind(endpoint);
  // Listening starts before the thread does, so a client may connect as soon as the constructor
  // returns; the system queues it until accept runs.
  state_->acceptor.listen();
  // Spawned before the thread starts, because run returns at once when it finds no work.
  asio::co_spawn(state_->context, state_->accept(), asio::detached);
  state_->thread = std::thread([this] { state_->context.run(); });
}

HttpsServer::~HttpsServer() {
  // Stopping makes run return without waiting for open connections. The thread must be joined
  // before the state it uses is destroyed.
  state_->context.stop();
  state_->thread.join();
}

const Path& HttpsServer::certificate_authority() const { return state_->authority_file; }

// Asks the socket rather than keeping the constructor's argument, so port 0 yields the port that
// the system chose.
std::uint16_t HttpsServer::port() const { return state_->acceptor.local_endpoint().port(); }

std::string HttpsServer::origin() const {
  return "https://" + state_->address + ":" + std::to_string(port());
}

void HttpsServer::serve(const std::string& path, std::string body, unsigned status,
                        Headers headers) {
  const std::lock_guard lock(state_->mutex);
  // Replaces an earlier route for the same path, also while the server is running. The path must
  // have no query, as the lookup cuts it off.
  state_->routes[path] =
      Route{.status = status, .body = std::move(body), .headers = std::move(headers)};
}

void HttpsServer::redirect(const std::string& path, std::string location, unsigned status) {
  serve(path, "", status, {{"Location", std::move(location)}});
}

std::vector<std::string> HttpsServer::targets() const {
  std::vector<std::string> targets;
  for (const Request& request : requests()) {
    targets.push_back(request.target);
  }
  return targets;
}

std::vector<HttpsServer::Request> HttpsServer::requests() const {
  const std::lock_guard lock(state_->mutex);
  // Returns a copy taken under the lock, so the caller can go through it while more requests
  // arrive.
  return state_->requests;
}

std::string HttpsServer::Request::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Header names compare without regard to case. The first match wins, and an absent header
    // gives the same empty string as an empty one.
    if (boost::beast::iequals(key, name)) {
      return value;
    }
  }
  return {};
}

}  // namespace corvani::test
