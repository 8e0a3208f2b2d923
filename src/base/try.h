#pragma once

#include <expected>
#include <utility>

// Passing a failure up. Each macro evaluates an `std::expected` and, when it holds an error, leaves
// the function with that error; the CO_ forms are for coroutines.
//
//   TRY(create_folder(folder));
//   CO_TRY_ASSIGN(const auto body, co_await response.read_all(kLimit));
//
// The ASSIGN forms are several statements, so they need a block around them.

#define TRY(...) CORVANI_TRY(return, __VA_ARGS__)
#define CO_TRY(...) CORVANI_TRY(co_return, __VA_ARGS__)
#define TRY_ASSIGN(target, ...) \
  CORVANI_TRY_ASSIGN(return, CORVANI_TRY_NAME(__LINE__), target, __VA_ARGS__)
#define CO_TRY_ASSIGN(target, ...) \
  CORVANI_TRY_ASSIGN(co_return, CORVANI_TRY_NAME(__LINE__), target, __VA_ARGS__)

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are keywords and declarations.
#define CORVANI_TRY(leave, ...)                        \
  do {                                                 \
    auto tried = (__VA_ARGS__);                        \
    if (!tried) {                                      \
      leave std::unexpected(std::move(tried).error()); \
    }                                                  \
  } while (false)

#define CORVANI_TRY_ASSIGN(leave, tried, target, ...) \
  auto tried = (__VA_ARGS__);                         \
  if (!tried) {                                       \
    leave std::unexpected(std::move(tried).error());  \
  }                                                   \
  target = *std::move(tried)
// NOLINTEND(bugprone-macro-parentheses)

#define CORVANI_TRY_NAME(line) CORVANI_TRY_PASTE(line)
#define CORVANI_TRY_PASTE(line) tried_##line
