#pragma once

// Simulated Vevidoz units on real sockets, for the tests and the demo.
//
//   sim::Unit unit({.family = sim::Family::b3, .address = "127.0.0.1"});
//   ASSERT_TRUE(unit.start());
//   ... talk to unit.host() ...
//   unit.add_fault(sim::Fault::silent().only("status").times(3));
//   unit.change([](sim::State& state) { state.own.volume = 20; });
//   EXPECT_THAT(unit.targets(), ElementsAre("/getStatus"));
//
// A unit answers on its own thread. Every member may be called from any thread at any time.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/state/state.h"

namespace corvani::sim {

struct Options {
  Family family = Family::helix;
  // The B-series endpoint, "b2cgi.fcgi" or "b2gci.fcgi"; the other name is not found.
  std::string cgi = "b2cgi.fcgi";
  std::string address = "127.0.0.1";  // an IPv4 address of this machine
  std::uint16_t port = 0;             // 0: any free port, see `port()`
  // The UDP port on which the unit answers "Hello"; 0 opens none. Whether it answers, and what, is
  // in `State::greeting`.
  std::uint16_t greeting_port = 1956;
  // Whether a playing track moves on with the wall clock. Off, nothing changes between two requests
  // unless a request or a test changes it.
  bool clock_runs = false;
  // Also writes the target of each request, one a line, to the file of this name as the request
  // comes, for a test that runs the unit as a program and cannot ask it for its record. Empty for
  // none.
  std::string record_file;
};

// One request as the unit received it.
struct Request {
  std::uint64_t connection = 0;                    // counts the unit's TCP connections from 1
  std::chrono::steady_clock::time_point received;  // when the whole request had come
  std::string method;
  std::string target;  // the bytes of the request line, untouched
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::string header(std::string_view name) const;  // the first of that name, any letter case
  bool operator==(const Request&) const = default;
};

// One "Hello" datagram (or anything else sent to the greeting port).
struct Datagram {
  std::string sender;  // dotted IPv4
  std::string bytes;
  bool operator==(const Datagram&) const = default;
};

// What the unit does with a request instead of answering it as it should. A fault applies to the
// requests whose target contains `match` (all when it is empty), for `count` of them (all when it
// is none); the first fault that applies wins. A pace is the exception: it adds its delay to every
// request that it applies to, and whatever other fault applies still acts.
struct Fault {
  enum class Kind {
    answer,       // answers as it should (after `delay`)
    silent,       // reads the request and never answers
    cut,          // reads the request and closes the connection without a word
    close_after,  // answers, says nothing of closing, and closes at once
    status,       // answers `status` with a short page
    not_json,     // answers 200 with an HTML page
    cut_short,    // announces the whole reply and closes halfway through it
    endless,      // answers 200 with a chunked body that never ends
    sized,        // answers 200 with a JSON text of exactly `size` bytes
    body,         // answers 200 with `text`
    stall,        // answers as it should, but holds the rest after `size` bytes of the body
                  // until `Unit::release_stalled`
    pace,         // waits `delay` before answering, as a unit on a home network does, and lets
                  // the fault that applies act after it
  };
  enum class Length { announced, chunked };

  Kind kind = Kind::answer;
  std::chrono::milliseconds delay{0};  // waited before the fault acts
  unsigned status_code = 500;
  std::string location;  // sent with a 3xx status
  std::size_t size = 0;
  Length length = Length::announced;
  std::string text;
  std::string match;
  std::optional<std::size_t> count;

  static Fault slow(std::chrono::milliseconds delay);
  static Fault pace(std::chrono::milliseconds per_answer);
  static Fault silent();
  static Fault cut();
  static Fault close_after();
  static Fault status(unsigned code, std::string location = {});
  static Fault not_json();
  static Fault cut_short();
  static Fault endless();
  static Fault sized(std::size_t bytes, Length length = Length::announced);
  static Fault body(std::string text);
  static Fault stall(std::size_t body_bytes);

  Fault only(std::string target_part) &&;
  Fault times(std::size_t requests) &&;
  Fault after(std::chrono::milliseconds wait) &&;
  bool operator==(const Fault&) const = default;
};

class Unit {
 public:
  explicit Unit(Options options);
  ~Unit();  // stops
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  // Starts listening, on the address and port of the options, or of the last start (so a unit that
  // found a free port comes back on the same one). A failure says what could not be bound.
  std::expected<void, std::string> start();
  std::expected<void, std::string> start(std::string address, std::uint16_t port);
  // Closes the listener and every connection; the state, the record and the faults stay.
  void stop();
  bool running() const;

  std::string address() const;
  std::uint16_t port() const;
  std::string host() const;  // "address:port", as a request names the unit

  // The record, oldest first.
  std::vector<Request> requests() const;
  std::vector<std::string> targets() const;
  std::vector<Datagram> datagrams() const;
  void clear_record();
  // Waits until the record satisfies `holds`, for at most `limit`; tells whether it did.
  bool wait_for(const std::function<bool(const std::vector<Request>&)>& holds,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

  void add_fault(Fault fault);
  void clear_faults();
  // Closes every kept connection that waits for its next request, without a word.
  void close_idle_connections();
  // Lets the replies that a stall holds go on; a stall that comes later holds all the same.
  void release_stalled();

  State state() const;
  // `edit` runs under the unit's lock, between two requests; it must not call the unit.
  void change(const std::function<void(State&)>& edit);
  // Moves the unit's clock on by hand: playback, a rip, a scan or an import.
  void advance(std::chrono::seconds time);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corvani::sim
