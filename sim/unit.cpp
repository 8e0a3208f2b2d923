/*
 * Runs a simulated unit on a thread of its own, which serves its network sockets and its clock.
 * Callers reach it in two ways: work on the sockets, the options and `running` is posted to that
 * thread and waited for, while the state and the records are read and changed under `shared.mutex`
 * from whichever thread calls. `open` and `close` do the work behind starting and stopping, and
 * the clock's tick takes the same lock as the callers do.
 */
#include <future>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/string.hpp>

#include "sim/server/greeter.h"
#include "sim/server/http_server.h"
#include "sim/server/shared.h"
#include "sim/sim.h"

namespace corvani::sim {
namespace {

namespace asio = boost::asio;

constexpr auto kClockTick = std::chrono::seconds(1);

}  // namespace

// Letter case does not matter and the first match wins. A missing header and an empty one both
// give an empty text.
std::string Request::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (boost::beast::iequals(key, name)) {
      return value;
    }
  }
  return {};
}

// The order of the fields matters: the server, the greeter and the clock are built on `io` and
// `shared`, so they stand after them and are destroyed before them.
struct Unit::Impl {
  explicit Impl(Options options) : options(std::move(options)) {
    // The parameter has the member's name and has been moved from, hence `this->options`. No lock
    // is needed yet, as the thread has not started.
    shared.state = initial_state(this->options.family);
    shared.router = router_for(this->options.family);
    shared.cgi = this->options.cgi;
    if (!this->options.record_file.empty()) {
      shared.record_file.open(this->options.record_file, std::ios::app);
    }
    // Comes last, once all that the handlers use is in place. The work guard keeps `run` from
    // returning while nothing is pending.
    thread = std::thread([this] { io.run(); });
  }

  ~Impl() {
    // The sockets and the timer are closed on the thread that uses them, while it still runs. Only
    // then may the loop be stopped, and the join has to finish before the fields go.
    on_thread([this] {
      close();
      clock.cancel();
    });
    work.reset();
    io.stop();
    thread.join();
  }

  // Runs `work` on the unit's thread and waits for it.
  template <class Work>
  std::invoke_result_t<Work> on_thread(Work&& work) {
    // Must not be called from the unit's own thread: it would wait for a task queued behind
    // itself. An exception thrown by the work comes out of `get` in the caller.
    std::packaged_task<std::invoke_result_t<Work>()> task(std::forward<Work>(work));
    auto result = task.get_future();
    asio::post(io, std::move(task));
    return result.get();
  }

  // Runs on the unit's thread. Each failure returns before `running` is set, so a unit that could
  // not open counts as stopped.
  std::expected<void, std::string> open() {
    boost::system::error_code error;
    const auto address = asio::ip::make_address_v4(options.address, error);
    if (error) {
      return std::unexpected("\"" + options.address + "\" is not an IPv4 address");
    }
    const auto port = server.listen(address, options.port);
    if (!port) {
      return std::unexpected(port.error());
    }
    if (options.greeting_port != 0) {
      if (auto greeting = greeter.open(address, options.greeting_port); !greeting) {
        // The server is listening by now, so it is closed again and not left open without the
        // greeter.
        server.close();
        return greeting;
      }
    }
    // Keeps the port that `listen` gave back, so that `port` reports it and a later start asks for
    // the same one.
    options.port = *port;
    {
      const std::scoped_lock lock(shared.mutex);
      shared.state.ip = options.address;
    }
    running = true;
    if (options.clock_runs) {
      tick();
    }
    return {};
  }

  // Also called on a unit that is not open, by a start at a new address and by the destructor.
  void close() {
    server.close();
    greeter.close();
    clock.cancel();
    running = false;
  }

  void tick() {
    clock.expires_after(kClockTick);
    clock.async_wait([this](boost::system::error_code error) {
      // A cancelled wait ends with an error, and returning here without a new wait ends the chain
      // of ticks.
      if (error) {
        return;
      }
      {
        const std::scoped_lock lock(shared.mutex);
        sim::advance(shared.state, static_cast<unsigned>(kClockTick.count()));
      }
      tick();
    });
  }

  Options options;
  Shared shared;
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  HttpServer server{io, shared};
  Greeter greeter{io, shared};
  asio::steady_timer clock{io};
  bool running = false;  // on the unit's thread
  std::thread thread;
};

Unit::Unit(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Defined here because `Impl` is complete only in this file, and the `unique_ptr` needs that to
// delete it.
Unit::~Unit() = default;

std::expected<void, std::string> Unit::start() {
  return impl_->on_thread([this]() -> std::expected<void, std::string> {
    // Starting a running unit succeeds and changes nothing.
    if (impl_->running) {
      return {};
    }
    return impl_->open();
  });
}

std::expected<void, std::string> Unit::start(std::string address, std::uint16_t port) {
  // `address` can be captured by reference because the caller waits until the work is done. The
  // unit is closed before the new address is tried, so if opening fails it stays stopped and keeps
  // the new address and port in its options.
  return impl_->on_thread([this, &address, port] {
    impl_->close();
    impl_->options.address = std::move(address);
    impl_->options.port = port;
    return impl_->open();
  });
}

void Unit::stop() {
  impl_->on_thread([this] { impl_->close(); });
}

bool Unit::running() const {
  // `running` has no lock: it is read and written on the unit's thread alone.
  return impl_->on_thread([this] { return impl_->running; });
}

std::string Unit::address() const {
  return impl_->on_thread([this] { return impl_->options.address; });
}

std::uint16_t Unit::port() const {
  return impl_->on_thread([this] { return impl_->options.port; });
}

std::string Unit::host() const { return address() + ":" + std::to_string(port()); }

std::vector<Request> Unit::requests() const {
  const std::scoped_lock lock(impl_->shared.mutex);
  // A copy made under the lock, so the caller can read it while further requests arrive.
  return impl_->shared.requests;
}

std::vector<std::string> Unit::targets() const {
  const std::scoped_lock lock(impl_->shared.mutex);
  std::vector<std::string> targets;
  for (const auto& request : impl_->shared.requests) {
    targets.push_back(request.target);
  }
  return targets;
}

std::vector<Datagram> Unit::datagrams() const {
  const std::scoped_lock lock(impl_->shared.mutex);
  return impl_->shared.datagrams;
}

void Unit::clear_record() {
  const std::scoped_lock lock(impl_->shared.mutex);
  impl_->shared.requests.clear();
  impl_->shared.datagrams.clear();
}

bool Unit::wait_for(const std::function<bool(const std::vector<Request>&)>& holds,
                    std::chrono::milliseconds limit) const {
  std::unique_lock lock(impl_->shared.mutex);
  // `holds` is tried at once and again at each wake, with the lock held; the lock is let go while
  // waiting. When the limit passes, its last answer is returned.
  return impl_->shared.recorded.wait_for(lock, limit,
                                         [&] { return holds(impl_->shared.requests); });
}

void Unit::add_fault(Fault fault) {
  const std::scoped_lock lock(impl_->shared.mutex);
  impl_->shared.faults.push_back(std::move(fault));
}

void Unit::clear_faults() {
  const std::scoped_lock lock(impl_->shared.mutex);
  impl_->shared.faults.clear();
}

void Unit::release_stalled() {
  const std::scoped_lock lock(impl_->shared.mutex);
  ++impl_->shared.releases;
}

void Unit::close_idle_connections() {
  // A reply that a client already holds may still have its write to finish on the unit's thread,
  // queued behind the task that wrote it; only then does its connection wait for the next
  // request. One turn of the thread lets every such write finish before the idle ones are closed.
  impl_->on_thread([] {});
  impl_->on_thread([this] { impl_->server.close_idle(); });
}

State Unit::state() const {
  const std::scoped_lock lock(impl_->shared.mutex);
  return impl_->shared.state;
}

void Unit::advance(std::chrono::seconds time) {
  const std::scoped_lock lock(impl_->shared.mutex);
  // Works whether or not the clock runs, and adds to its ticks. `time` must not be negative, since
  // the cast would make a huge number of it.
  sim::advance(impl_->shared.state, static_cast<unsigned>(time.count()));
}

void Unit::change(const std::function<void(State&)>& edit) {
  const std::scoped_lock lock(impl_->shared.mutex);
  // The lock is held for the whole edit, so others see all of its changes or none, and the clock's
  // tick waits until it is over.
  edit(impl_->shared.state);
}

}  // namespace corvani::sim
