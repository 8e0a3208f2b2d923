/*
 * Runs blocking work on a pool of two threads kept by the caller's execution context, then resumes
 * the caller on its own executor.
 */
#include "base/async/blocking.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace corvani::detail {
namespace {

namespace asio = boost::asio;

// As a service, the pool starts when first needed and ends with the runtime that needed it.
class BlockingPool : public asio::execution_context::service {
 public:
  static inline asio::execution_context::id id;

  explicit BlockingPool(asio::execution_context& context) : service(context) {}

  asio::thread_pool threads{2};

 private:
  // Waits for the work already handed over.
  void shutdown() override { threads.join(); }
};

}  // namespace

Task<void> run_on_blocking_pool(std::function<void()> work) {
  const auto strand = co_await asio::this_coro::executor;
  auto& pool = asio::use_service<BlockingPool>(asio::query(strand, asio::execution::context));
  const auto hand_over = [&](auto resume) {
    // `work` is captured by reference: it lives in the coroutine's frame, which stays suspended
    // until `resume` is posted.
    asio::post(pool.threads, [&work, resume = std::move(resume)]() mutable {
      work();
      // Posting goes through the handler's own executor, so the task does not continue on a pool
      // thread.
      asio::post(std::move(resume));
    });
  };
  co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(hand_over,
                                                                       asio::use_awaitable);
}

}  // namespace corvani::detail
