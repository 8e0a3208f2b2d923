/*
 * Each test sends a "web_image" call with a URL and compares the text of the answer. Around that,
 * the fixture builds a small web inside the machine: plain sites on a public, a private and a
 * loopback address, one HTTPS server, and a hosts file that maps the test names to them. The sites
 * record what they receive, so a refusal is checked twice: by the answer, and by the silence of
 * the site that must not be reached. Setup order matters, since the addresses must exist before
 * servers bind to them, and the sites share one port. Adding addresses, mounting over files in
 * /etc and binding port 53 need a network and mounts that the process may change.
 */
#include "commands/web_images/web_image.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/scope_exit.h"
#include "base/text.h"
#include "commands/unit_fixture.h"
#include "commands/web_images/picture_client.h"
#include "support/https_server.h"
#include "support/log_capture.h"
#include "support/raw_server.h"

namespace corvani::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// An address out on the web as far as Corvani can tell, given to this test's own network.
constexpr std::string_view kPublic = "100.128.0.1";
// Also put on loopback, so that a request wrongly sent here would be answered and recorded instead
// of failing for want of a route.
constexpr std::string_view kPrivate = "10.0.0.5";
// The PNG signature and four letters: enough to compare bytes with, but not a picture that could
// be drawn.
constexpr std::string_view kPicture = "\x89PNG\r\n\x1A\nwren";

// The answer when the URL itself is refused: a numeric address that isn't public, a scheme other
// than the web's, or no scheme at all.
const std::string kNotPublic =
    R"(failure:{"code":"invalid","message":"That isn't a web address Corvani will load a picture from."})";
// The answer when the URL was acceptable but loading failed, which includes a name or a redirect
// that leads to an address that isn't public.
const std::string kNotLoaded =
    R"(failure:{"code":"invalid","message":"The picture couldn't be loaded."})";
const std::string kNotAPicture =
    R"(failure:{"code":"invalid","message":"That address isn't a picture."})";
const std::string kTooBig = R"(failure:{"code":"invalid","message":"The picture is too big."})";
const std::string kLoaded = "bytes:" + std::string(kPicture);

// ASSERT_EQ needs a function that returns void, and it leaves only this function: the caller
// carries on after a failed command, with the failure recorded.
void shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// `type` is a whole header line with its line end, so an empty string sends no Content-Type at
// all.
std::string picture_reply(std::string_view body = kPicture,
                          std::string_view type = "Content-Type: image/png\r\n") {
  return http_reply(body, 200, type);
}

// `location` goes out as given, so it may be a path on the same site or a full URL.
std::string redirect(std::string_view location) {
  return http_reply("", 302, fmt::format("Location: {}\r\n", location));
}

// A plain web server that answers each target with a whole reply of its own.
class Site {
 public:
  Site(std::string_view address, std::uint16_t port)
      : server_(RawServer::each_request([this](const std::string& request) {
                  const std::lock_guard lock(mutex_);
                  // A target that was never served gets a 404, which the command reports with its
                  // status and so can't be mistaken for kNotLoaded.
                  const auto found = replies_.find(request_target(request));
                  return found != replies_.end() ? found->second : http_reply("Not found", 404);
                }),
                port, std::string(address)) {}

  void serve(const std::string& target, std::string reply) {
    // Replies can be added or replaced while the server is running, so this takes the same lock as
    // the handler.
    const std::lock_guard lock(mutex_);
    replies_[target] = std::move(reply);
  }

  std::uint16_t port() const { return server_.port(); }
  std::vector<std::string> requests() const { return server_.requests(); }
  std::vector<std::string> targets() const {
    std::vector<std::string> targets;
    for (const auto& request : server_.requests()) {
      targets.push_back(request_target(request));
    }
    return targets;
  }

 private:
  // The handler inside server_ uses mutex_ and replies_ through `this`. Declared before it, they
  // exist when the server starts and are destroyed after it.
  std::mutex mutex_;
  std::map<std::string, std::string> replies_;
  RawServer server_;
};

// Gives this test's network the two addresses, before anything listens on them.
struct Addresses {
  Addresses() {
    shell(fmt::format("ip address add {}/32 dev lo && ip address add {}/32 dev lo", kPublic,
                      kPrivate));
  }
};

// The name server of the test's network, on port 53 of loopback. It gives one name each of its
// addresses in turn, a new one each time it is asked, as a name set up to pass a check and then
// lead somewhere else would; other names it does not know.
class TurningNameServer {
 public:
  TurningNameServer(std::string name, std::vector<std::string> addresses)
      : question_(encoded(name)), addresses_(std::move(addresses)) {
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // A nameserver line in resolv.conf carries no port, so the server has to be on the standard
    // one.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(53)};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    // Started last, when the socket is bound and all that serve() reads has been set.
    thread_ = std::thread([this] { serve(); });
  }
  TurningNameServer(const TurningNameServer&) = delete;
  TurningNameServer& operator=(const TurningNameServer&) = delete;
  // The socket is closed only after the thread has ended, as serve() uses it until then. The wait
  // is short because serve() looks at stopping_ at least every 20 ms while no queries come.
  ~TurningNameServer() {
    stopping_ = true;
    thread_.join();
    ::close(socket_);
  }

  // How often the name's IPv4 address was asked for.
  std::size_t answered() const { return answered_; }

 private:
  // Writes a name as DNS queries carry it, each label after its length and a zero byte at the end:
  // "turning.example" becomes 7, "turning", 7, "example", 0.
  static std::string encoded(std::string_view name) {
    std::string labels;
    for (const auto label : split(name, '.')) {
      labels += static_cast<char>(label.size());
      labels += label;
    }
    return labels + '\0';
  }

  void serve() {
    constexpr std::size_t kHeader = 12;
    constexpr char kIpv4 = 1;
    while (!stopping_) {
      pollfd ready{.fd = socket_, .events = POLLIN};
      // The time limit lets the loop see stopping_ even when nobody asks anything.
      if (::poll(&ready, 1, 20) != 1) {
        continue;
      }
      std::array<char, 512> bytes{};
      sockaddr_in asker{};
      socklen_t length = sizeof asker;
      const auto count = ::recvfrom(socket_, bytes.data(), bytes.size(), 0,
                                    reinterpret_cast<sockaddr*>(&asker), &length);
      // A failed receive gives an empty query, which the length check below then skips.
      const std::string query(bytes.data(), count > 0 ? static_cast<std::size_t>(count) : 0);
      // The name starts right after the header and ends at its zero byte. Two bytes of type and
      // two of class follow, so the query must hold at least end + 5 bytes.
      const auto end = query.find('\0', kHeader);
      if (end == std::string::npos || end + 5 > query.size()) {
        continue;
      }
      // The header as asked, marked as an answer to one question; then the question.
      const bool known = query.compare(kHeader, end + 1 - kHeader, question_) == 0;
      // The low byte of the type. A known name asked for another type, such as IPv6, gets a reply
      // without error and without addresses, and isn't counted.
      const bool ipv4 = known && query[end + 2] == kIpv4;
      // The asker matches a reply to its query by these two identifier bytes.
      std::string reply = query.substr(0, 2);
      // Both mark a response; the second ends in code 3, which says that the name doesn't exist.
      reply += known ? "\x81\x80" : "\x81\x83";
      // One question, one answer or none, and nothing in the last two sections. The lengths are
      // given because the literals hold zero bytes. With the four bytes before, this makes a
      // header of 12, so the question starts at offset 12, where the pointer 0xC00C below leads.
      reply += std::string("\0\x01\0", 3) + (ipv4 ? '\x01' : '\0') + std::string(4, '\0');
      reply += query.substr(kHeader, end + 5 - kHeader);
      if (ipv4) {
        // With two addresses, the first and third queries get the first one and the second query
        // gets the other.
        const std::string& address = addresses_[answered_++ % addresses_.size()];
        in_addr ip{};
        ::inet_pton(AF_INET, address.c_str(), &ip);
        // The name by a pointer to the question, IN A, no time to live, four bytes.
        reply += std::string("\xC0\x0C\0\x01\0\x01\0\0\0\0\0\x04", 12);
        // inet_pton has already put the address in network byte order, so its bytes go out as they
        // are.
        reply.append(reinterpret_cast<const char*>(&ip), 4);
      }
      ::sendto(socket_, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&asker),
               length);
    }
  }

  std::string question_;
  std::vector<std::string> addresses_;
  int socket_ = -1;
  // Atomic because the test reads the count while the thread may be writing it.
  std::atomic<std::size_t> answered_ = 0;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

class WebImage : public UnitCommandsTest {
 protected:
  WebImage() {
    // The names that the test's web has. A name with a private address is what a station's data
    // could give to reach the home network.
    const Path hosts = folder_ / "hosts";
    // mixed.example has a line for each address, with the private one first, so a client that
    // simply took the first entry would go to the wrong site.
    EXPECT_TRUE(write_file(hosts, fmt::format("127.0.0.1 localhost\n"
                                              "{0} pictures.example\n"
                                              "{1} private.example\n"
                                              "{1} mixed.example\n"
                                              "{0} mixed.example\n",
                                              kPublic, kPrivate)));
    // Lays the file over /etc/hosts without changing the real one, so it must be written before
    // this.
    EXPECT_EQ(::mount(hosts.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr), 0);
    // The client gets the certificate authority of https_, which lets that server's certificate be
    // accepted.
    state_->put(std::make_shared<commands::PictureClient>(commands::PictureClient{
        HttpClient(commands::picture_http_settings(https_.certificate_authority()))}));
    // All three sites offer the same picture at the same path, so reaching the wrong one would
    // load it and show up in that site's record.
    web_.serve("/wren.png", picture_reply());
    private_.serve("/wren.png", picture_reply());
    home_.serve("/wren.png", picture_reply());
  }

  // Runs before the base class is destroyed, and MNT_DETACH takes the mount away even if something
  // still has the file open.
  ~WebImage() override { ::umount2("/etc/hosts", MNT_DETACH); }

  std::string picture(std::string_view url) {
    return answer_to(PageCall("web_image", write_json(json_object({{"url", url}}))));
  }

  // "http://{host}:{port}{path}", on the port that the three sites share.
  std::string at(std::string_view host, std::string_view path = "/wren.png") const {
    return fmt::format("http://{}:{}{}", host, web_.port(), path);
  }

  std::string secure(std::string_view path = "/cover.png") const {
    return fmt::format("https://pictures.example:{}{}", https_.port(), path);
  }

  // Declared before the servers because they bind to these addresses when they are constructed.
  Addresses addresses_;
  // Port 0 lets the system choose. The next two sites take the port that came out, so URLs from
  // at() differ only in host and path.
  Site web_{kPublic, 0};
  Site private_{kPrivate, web_.port()};
  Site home_{"127.0.0.1", web_.port()};
  HttpsServer https_{std::string(kPublic), 0, fmt::format("DNS:pictures.example,IP:{}", kPublic)};
};

TEST_F(WebImage, APictureComesAsItWasSent) {
  EXPECT_EQ(picture(at(kPublic)), kLoaded);
  EXPECT_EQ(picture(at("pictures.example")), kLoaded);
  // Fatal, since the next check reads the second request.
  ASSERT_EQ(web_.requests().size(), 2U);
  EXPECT_THAT(web_.requests()[1],
              HasSubstr("\r\nUser-Agent: Corvani/1.0.0-beta.5 ( https://dwensile.example )\r\n"));
  // No unit is needed, and none is asked.
  EXPECT_THAT(targets(), IsEmpty());
}

TEST_F(WebImage, NothingIsAskedOfAnAddressThatIsNotOnTheWebHoweverItIsWritten) {
  for (const auto& [url, answer] : std::vector<std::pair<std::string, std::string>>{
           {at("127.0.0.1"), kNotPublic},
           {at("2130706433"), kNotPublic},
           {at("0x7f.1"), kNotPublic},
           {at("[::ffff:127.0.0.1]"), kNotPublic},
           {at(kPrivate), kNotPublic},
           {at("[::ffff:10.0.0.5]"), kNotPublic},
           {"ftp://pictures.example/wren.png", kNotPublic},
           {"pictures.example/wren.png", kNotPublic},
           {"", kNotPublic},
           // A name is judged by the address that it leads to, as that is connected to.
           {at("localhost"), kNotLoaded},
           {at("private.example"), kNotLoaded},
       }) {
    EXPECT_EQ(picture(url), answer) << url;
  }
  EXPECT_THAT(home_.requests(), IsEmpty());
  EXPECT_THAT(private_.requests(), IsEmpty());
  EXPECT_THAT(web_.requests(), IsEmpty());
}

TEST_F(WebImage, ANameWithPrivateAndPublicAddressesIsReachedOnlyAtThePublicOne) {
  EXPECT_EQ(picture(at("mixed.example")), kLoaded);
  EXPECT_THAT(web_.targets(), ElementsAre("/wren.png"));
  EXPECT_THAT(private_.requests(), IsEmpty());
}

// Whatever the name gives when it is looked up again, the address connected to is the one judged.
TEST_F(WebImage, ANameThatChangesItsAnswerIsJudgedByTheAddressConnectedTo) {
  const Path resolver = folder_ / "resolv.conf";
  // One attempt of one second keeps a lookup that gets no answer from holding up the test.
  ASSERT_TRUE(write_file(resolver, "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n"));
  ASSERT_EQ(::mount(resolver.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr), 0);
  const ScopeExit unmount([] { ::umount2("/etc/resolv.conf", MNT_DETACH); });

  // Each under a name of its own, which the client has not looked up before.
  for (const auto& [name, first, then, answer] :
       std::vector<std::tuple<std::string, std::string_view, std::string_view, std::string>>{
           {"turning.example", kPublic, kPrivate, kLoaded},
           {"turned.example", kPrivate, kPublic, kNotLoaded},
       }) {
    // Constructed inside the loop, so that port 53 is free again before the next row binds it.
    const TurningNameServer names(name, {std::string(first), std::string(then)});
    EXPECT_EQ(picture(at(name)), answer) << name;
    // A single lookup shows that the address wasn't asked for again between judging and
    // connecting. In the second row, the public address that a new lookup would give is never
    // fetched.
    EXPECT_EQ(names.answered(), 1U) << name;
  }
  EXPECT_THAT(private_.requests(), IsEmpty());
}

TEST_F(WebImage, AProxySettingLeadsNowhereElse) {
  // The proxy named here is home_, which would record any request sent through it.
  for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "ALL_PROXY"}) {
    ::setenv(name, at("127.0.0.1", "/").c_str(), 1);
  }
  https_.serve("/cover.png", std::string(kPicture), 200, {{"Content-Type", "image/png"}});
  EXPECT_EQ(picture(at("pictures.example")), kLoaded);
  EXPECT_EQ(picture(secure()), kLoaded);
  // The environment belongs to the whole process, so later tests would see these too. The checks
  // above don't end the test when they fail, so this is reached either way.
  for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "ALL_PROXY"}) {
    ::unsetenv(name);
  }
  EXPECT_THAT(home_.requests(), IsEmpty());
  EXPECT_THAT(web_.targets(), ElementsAre("/wren.png"));
}

TEST_F(WebImage, RedirectsAreFollowedFourTimesAndEachToTheWebOnly) {
  web_.serve("/hop1", redirect("/hop2"));
  web_.serve("/hop2", redirect(at("pictures.example", "/hop3")));
  web_.serve("/hop3", redirect("/hop4"));
  web_.serve("/hop4", redirect("/wren.png"));
  // Four redirects and five requests, through both relative and full locations.
  EXPECT_EQ(picture(at(kPublic, "/hop1")), kLoaded);
  EXPECT_THAT(web_.targets(), ElementsAre("/hop1", "/hop2", "/hop3", "/hop4", "/wren.png"));

  // One more in front makes five: the client follows those of /hop0 to /hop3, asks for /hop4, and
  // stops at its redirect.
  web_.serve("/hop0", redirect("/hop1"));
  EXPECT_EQ(picture(at(kPublic, "/hop0")), kNotLoaded);
  EXPECT_EQ(web_.targets().back(), "/hop4");

  https_.serve("/cover.png", std::string(kPicture), 200, {{"Content-Type", "image/png"}});
  // Going from plain HTTP to HTTPS is allowed, while the three redirects below lead to addresses
  // that aren't public.
  web_.serve("/secure", redirect(secure()));
  web_.serve("/home", redirect(at("127.0.0.1")));
  web_.serve("/private", redirect(at("private.example")));
  web_.serve("/mapped", redirect(at("[::ffff:192.168.0.1]")));
  for (const auto& [target, answer] : std::vector<std::pair<std::string, std::string>>{
           {"/secure", kLoaded},
           {"/home", kNotLoaded},
           {"/private", kNotLoaded},
           {"/mapped", kNotLoaded},
       }) {
    EXPECT_EQ(picture(at(kPublic, target)), answer) << target;
  }
  EXPECT_THAT(https_.targets(), ElementsAre("/cover.png"));
  EXPECT_THAT(home_.requests(), IsEmpty());
  EXPECT_THAT(private_.requests(), IsEmpty());
}

TEST_F(WebImage, AServerThatCannotProveItsNameIsNotBelieved) {
  https_.serve("/cover.png", std::string(kPicture), 200, {{"Content-Type", "image/png"}});
  // Shows that the genuine server is accepted, so that the refusal below can be put down to the
  // certificate.
  EXPECT_EQ(picture(secure()), kLoaded);

  // It has the same address and name, but the client was given the authority of https_, not this
  // server's.
  HttpsServer impostor(std::string(kPublic), 0, "DNS:pictures.example");
  impostor.serve("/cover.png", std::string(kPicture), 200, {{"Content-Type", "image/png"}});
  EXPECT_EQ(picture(fmt::format("https://pictures.example:{}/cover.png", impostor.port())),
            kNotLoaded);
  // The connection ends before any HTTP request is sent.
  EXPECT_THAT(impostor.targets(), IsEmpty());
}

TEST_F(WebImage, OnlyWhatSaysItIsAPictureOrSaysNothingReadableIsTaken) {
  // A missing, empty or unreadable type passes, and so does application/octet-stream. Parameters
  // after the semicolon are ignored, but capitals matter: Image/PNG is refused.
  for (const auto& [type, answer] : std::vector<std::pair<std::string, std::string>>{
           {"Content-Type: image/jpeg; quality=high\r\n", kLoaded},
           {"Content-Type: application/octet-stream\r\n", kLoaded},
           {"", kLoaded},
           {"Content-Type: \r\n", kLoaded},
           {"Content-Type: text/h\xE9ml\r\n", kLoaded},
           {"Content-Type: text/html\r\n", kNotAPicture},
           {"Content-Type: Image/PNG\r\n", kNotAPicture},
           {"Content-Type: application/json\r\n", kNotAPicture},
       }) {
    web_.serve("/typed", picture_reply(kPicture, type));
    EXPECT_EQ(picture(at(kPublic, "/typed")), answer) << type;
  }
}

TEST_F(WebImage, APictureMayTake8MiBWhetherOrNotItSaysHowLongItIs) {
  const std::string largest(commands::kMostPictureBytes, 'p');
  // Sends the body as one chunk and then the empty chunk that ends it. The size is in hexadecimal,
  // as chunked encoding requires: 8 MiB is written 800000. No total length is announced, so the
  // limit has to be noticed as the bytes arrive.
  const auto chunked = [](const std::string& body) {
    return fmt::format(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n{:X}\r\n{}\r\n0\r\n\r\n", body.size(),
        body);
  };
  // Exactly the limit passes and a single byte more fails, in both ways of sending.
  for (const auto& [reply, answer] : std::vector<std::pair<std::string, std::string>>{
           {http_reply(largest), "bytes:" + largest},
           {chunked(largest), "bytes:" + largest},
           {http_reply(largest + "p"), kTooBig},
           {chunked(largest + "p"), kTooBig},
       }) {
    web_.serve("/large", reply);
    const auto answered = picture(at(kPublic, "/large"));
    EXPECT_EQ(answered.size(), answer.size());
    // Compared inside EXPECT_TRUE so that a mismatch prints 80 characters and not megabytes.
    EXPECT_TRUE(answered == answer) << answered.substr(0, 80);
  }
}

TEST_F(WebImage, AnErrorStatusIsTold) {
  for (const int status : {404, 500}) {
    web_.serve("/gone", http_reply("Gone", status));
    EXPECT_EQ(picture(at(kPublic, "/gone")),
              fmt::format(R"(failure:{{"code":"invalid","message":"The picture couldn't be )"
                          R"(loaded (HTTP {})."}})",
                          status));
  }
}

TEST_F(WebImage, APictureNotLoadedIsLogged) {
  // Created before the calls so that it catches their lines. Each refusal must log exactly one
  // line, with the reason and not the URL.
  const LogCapture log;
  web_.serve("/page", picture_reply("<html>", "Content-Type: text/html\r\n"));
  EXPECT_EQ(picture(at(kPublic, "/page")), kNotAPicture);
  EXPECT_EQ(picture(at(kPrivate)), kNotPublic);
  EXPECT_THAT(
      log.lines(),
      ElementsAre(
          "[corvani_lib::commands][INFO] A picture wasn't loaded: That address isn't a picture.",
          "[corvani_lib::commands][INFO] A picture wasn't loaded: That isn't a web address "
          "Corvani will load a picture from."));
}

}  // namespace
}  // namespace corvani::test
