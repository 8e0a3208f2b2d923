#pragma once

#include <functional>
#include <string>
#include <variant>

#include "base/json.h"

namespace corvani::shell {

// The page's promise resolves with the value that this text stands for.
struct JsonAnswer {
  std::string text;
  bool operator==(const JsonAnswer&) const = default;
};

// The page's promise resolves with an ArrayBuffer.
struct BytesAnswer {
  std::string bytes;
  bool operator==(const BytesAnswer&) const = default;
};

// The page's promise is rejected with this value.
struct Failure {
  Json value;
  bool operator==(const Failure&) const = default;
};

using Answer = std::variant<JsonAnswer, BytesAnswer, Failure>;

// Stands in place of the arguments when the page passed raw bytes.
struct BytesPayload {};

// One `invoke` of the page.
struct Call {
  std::string name;
  std::variant<JsonObject, BytesPayload> arguments;

  // To be called at most once, from any thread. Answers and events reach the page in the order in
  // which they were given.
  std::function<void(Answer)> resolve;
};

}  // namespace corvani::shell
