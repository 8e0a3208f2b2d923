/*
 * Runs tasks on a few threads that share one context, each task on a strand of its own. A spawned
 * task is listed under the mutex until it ends; shutting down refuses new tasks, cancels the
 * listed ones and joins the threads.
 */
#include "base/async/runtime.h"

#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

#include "base/async/start_task.h"

namespace corvani {
namespace {

namespace asio = boost::asio;

// Tasks mostly wait, and the unit takes one request at a time, so a few threads are plenty.
constexpr int kThreads = 3;

struct RunningTask {
  asio::any_io_executor strand;
  asio::cancellation_signal cancel;
};

}  // namespace

struct Runtime::State {
  asio::io_context context{kThreads};
  // Keeps `run` from returning while there is no task.
  asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
  std::vector<std::jthread> threads;

  std::mutex mutex;
  std::list<std::shared_ptr<RunningTask>> tasks;
  bool shutting_down = false;
};

Runtime::Runtime() : state_(std::make_unique<State>()) {
  for (int i = 0; i < kThreads; ++i) {
    state_->threads.emplace_back([this] { state_->context.run(); });
  }
}

Runtime::~Runtime() { shutdown(); }

void Runtime::spawn(Task<void> task) {
  const std::lock_guard lock(state_->mutex);
  if (state_->shutting_down) {
    return;
  }
  auto running = std::make_shared<RunningTask>();
  running->strand = asio::make_strand(state_->context);
  auto ended = [this, running, place = state_->tasks.insert(state_->tasks.end(), running)](
                   const std::exception_ptr& failure) {
    if (failure) {
      // Failures are returned, so this is a bug: stop where it can be seen.
      std::rethrow_exception(failure);
    }
    const std::lock_guard ended_lock(state_->mutex);
    state_->tasks.erase(place);
  };
  // Posted, not started here: a task that ended at once would lock the mutex that this thread
  // already holds.
  asio::post(running->strand, [running, task = std::move(task), ended]() mutable {
    detail::start_task(running->strand, std::move(task), running->cancel.slot(), ended);
  });
}

void Runtime::shutdown() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->shutting_down = true;
    for (const auto& running : state_->tasks) {
      // Emitted on the task's strand, behind the start that spawn posted there, so the two never
      // overlap.
      asio::post(running->strand,
                 [running] { running->cancel.emit(asio::cancellation_type::terminal); });
    }
  }
  // Without this the threads would not finish. Joining them happens outside the lock, because
  // ending tasks need it to leave the list.
  state_->work.reset();
  state_->threads.clear();
}

}  // namespace corvani
