#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "commands/answer.h"
#include "commands/invocation.h"
#include "commands/parameters.h"

namespace corvani::commands {

// Where a command runs: on the thread that delivered the call (the window's, for commands that
// touch nothing slower than memory and local files), or in a task of its own.
enum class Runs { caller, task };

// Whether the command, once its body has run, asks the session to look at the unit again soon, so
// that the page shows what the command did.
enum class Wakes { no, yes };

// A row of the command table.
struct Command {
  std::string_view name;
  Runs runs = Runs::task;
  Wakes wakes = Wakes::no;
  // Reads the parameters, runs the body and answers the call: at once, or in a task of its own.
  std::function<void(Invocation)> handle;
};

using CommandTable = std::vector<Command>;

namespace detail {

template <class T>
inline constexpr bool is_task = false;
template <class T>
inline constexpr bool is_task<Task<T>> = true;

template <class Read>
concept Waking = requires(const Read& read) { read.wake(); };

template <class Body, class... Parameters>
struct Row {
  using Reads = std::tuple<typename Parameters::Read...>;
  using Result = decltype(std::declval<Body>()(
      Parameters::pass(std::declval<typename Parameters::Read&>())...));

  Wakes wakes;
  Body body;
  std::tuple<Parameters...> parameters;

  // Each parameter in turn, up to the first that cannot be read; then whatever must hold before
  // the body starts (a connected unit). A failure is the call's answer.
  std::expected<Reads, shell::Answer> read(const Invocation& invocation) const {
    std::optional<std::string> failure;
    auto read_one = [&]<class Parameter>(const Parameter& parameter) {
      std::optional<typename Parameter::Read> value;
      if (!failure) {
        auto read = parameter.read(invocation);
        if (read) {
          value.emplace(*std::move(read));
        } else {
          failure = std::move(read).error();
        }
      }
      return value;
    };
    auto values = std::apply(
        [&](const auto&... parameter) { return std::tuple{read_one(parameter)...}; }, parameters);
    if (failure) {
      return std::unexpected(shell::Answer(shell::Failure{failure_json(*failure)}));
    }
    auto reads = std::apply([](auto&... value) { return Reads(*std::move(value)...); }, values);

    std::optional<shell::Answer> refused;
    auto settle = [&](auto& read) {
      if constexpr (requires { read.settle(); }) {
        if (!refused) {
          if (auto error = read.settle()) {
            refused = shell::Failure{failure_json(*error)};
          }
        }
      }
    };
    std::apply([&](auto&... read) { (settle(read), ...); }, reads);
    if (refused) {
      return std::unexpected(*std::move(refused));
    }
    return reads;
  }

  Result call_body(Reads& reads) const {
    return std::apply([&](auto&... read) { return body(Parameters::pass(read)...); }, reads);
  }

  // Wakes the session when the command does, unless it found no unit; then answers.
  template <class Outcome>
  void finish(Invocation& invocation, const Reads& reads, Outcome&& outcome) const {
    if (wakes == Wakes::yes && !wanted_a_unit(outcome)) {
      auto wake = [](const auto& read) {
        if constexpr (Waking<std::remove_cvref_t<decltype(read)>>) {
          read.wake();
        }
      };
      std::apply([&](const auto&... read) { (wake(read), ...); }, reads);
    }
    if (auto answer = answer_of(std::forward<Outcome>(outcome))) {
      invocation.call.resolve(*std::move(answer));
    }
  }

  void run_here(Invocation& invocation, Reads& reads) const {
    if constexpr (std::is_void_v<Result>) {
      call_body(reads);
      finish(invocation, reads, std::expected<void, std::string>());
    } else {
      finish(invocation, reads, call_body(reads));
    }
  }
};

template <class RowType>
Task<void> run_in_task(RowType row, Invocation invocation) {
  auto reads = row.read(invocation);
  if (!reads) {
    invocation.call.resolve(std::move(reads).error());
    co_return;
  }
  using Result = typename RowType::Result;
  if constexpr (!is_task<Result>) {
    row.run_here(invocation, *reads);
  } else if constexpr (std::is_void_v<typename Result::value_type>) {
    auto body = row.call_body(*reads);
    co_await std::move(body);
    row.finish(invocation, *reads, std::expected<void, std::string>());
  } else {
    auto body = row.call_body(*reads);
    auto outcome = co_await std::move(body);
    row.finish(invocation, *reads, std::move(outcome));
  }
}

}  // namespace detail

// One row of the table: the command's name, where it runs, whether it wakes the session, its body,
// and the body's parameters in the order in which they are read and passed.
//
//   command<Runs::task, Wakes::yes>("helix_set_volume", helix_set_volume, kUnit,
//                                   arg<std::uint8_t>("volume"))
//
// A body gives its result, a `std::expected` of it, or a task of either; nothing for `null`.
template <Runs runs, Wakes wakes = Wakes::no, class Body, class... Parameters>
Command command(std::string_view name, Body body, Parameters... parameters) {
  using Row = detail::Row<Body, Parameters...>;
  static_assert(wakes == Wakes::no || (detail::Waking<typename Parameters::Read> || ...),
                "a command that wakes the session takes its unit");
  static_assert(runs == Runs::task || !detail::is_task<typename Row::Result>,
                "a command that waits runs as a task");
  const Row row{wakes, body, {parameters...}};
  if constexpr (runs == Runs::caller) {
    return {name, runs, wakes, [row](Invocation invocation) {
              auto reads = row.read(invocation);
              if (!reads) {
                invocation.call.resolve(std::move(reads).error());
                return;
              }
              row.run_here(invocation, *reads);
            }};
  } else {
    return {name, runs, wakes, [row](Invocation invocation) {
              Runtime* runtime = invocation.context.runtime;
              runtime->spawn(detail::run_in_task(row, std::move(invocation)));
            }};
  }
}

}  // namespace corvani::commands
