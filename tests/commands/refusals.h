#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

// The page's answers to the failures that the unit commands meet most, as `shown` writes them.
namespace corvani::test {

// A check of Corvani's own.
inline std::string refusal(std::string_view message) {
  return fmt::format(R"(failure:{{"code":"invalid","message":"{}"}})", message);
}

inline const std::string kBadReplyAnswer =
    R"(failure:{"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})";
inline const std::string kUnreachableAnswer =
    R"(failure:{"code":"unreachable","message":"The Vevidoz did not answer."})";

}  // namespace corvani::test
