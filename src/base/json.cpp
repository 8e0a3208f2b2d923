/*
 * Writes JSON text and gives forgiving access to values of unknown shape. `Writer` walks a value
 * recursively and appends to one string, leaving integers, texts, booleans and null to Boost.JSON
 * while it handles floats and layout itself. The look-up functions answer a wrong type or a
 * missing value with null or an empty optional, so a chain of them needs just one check at its
 * end.
 */
#include "base/json.h"

#include <cmath>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace corvani {
namespace {

// Boost.JSON's own writer would make 931.5 into 9.315E2.
std::string write_float(double number) {
  if (!std::isfinite(number)) {
    return "null";
  }
  std::string text = fmt::to_string(number);
  // fmt gives the shortest digits, so 2.0 arrives as `2` and needs `.0` to be read back as a
  // float; `931.5` and `1e+30` already show that they are floats.
  return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
}

class Writer {
 public:
  explicit Writer(bool pretty) : pretty_(pretty) {}

  std::string text_of(const Json& value) && {
    write(value);
    return std::move(text_);
  }

 private:
  void write(const Json& value) {
    if (value.is_object()) {
      write_all('{', value.get_object(), '}');
    } else if (value.is_array()) {
      write_all('[', value.get_array(), ']');
    } else if (value.is_double()) {
      text_ += write_float(value.get_double());
    } else {
      text_ += boost::json::serialize(value);
    }
  }

  void write(const boost::json::key_value_pair& entry) {
    text_ += boost::json::serialize(entry.key());
    text_ += pretty_ ? ": " : ":";
    write(entry.value());
  }

  void write_all(char open, const auto& items, char close) {
    text_ += open;
    if (!items.empty()) {
      ++depth_;
      // Each item leaves a comma behind it, and the last one is removed before the closing line
      // break: `[1,2,` becomes `[1,2]`. Without the test for emptiness, `pop_back` would eat the
      // opening bracket.
      for (const auto& item : items) {
        break_line();
        write(item);
        text_ += ',';
      }
      text_.pop_back();
      --depth_;
      break_line();
    }
    text_ += close;
  }

  void break_line() {
    if (pretty_) {
      text_ += '\n';
      text_.append(2 * depth_, ' ');
    }
  }

  bool pretty_;
  std::size_t depth_ = 0;
  std::string text_;
};

}  // namespace

std::string write_json(const Json& value) { return Writer(false).text_of(value); }

std::string write_json_pretty(const Json& value) { return Writer(true).text_of(value); }

const Json* member(const Json* object, std::string_view key) {
  return object && object->is_object() ? object->get_object().if_contains(key) : nullptr;
}

std::string name_refusal(const Json& value, std::span<const std::string_view> names) {
  const std::string expected = fmt::format("expected one of `{}`", fmt::join(names, "`, `"));
  const auto text = if_string(&value);
  return text ? fmt::format("unknown variant `{}`, {}", *text, expected)
              : fmt::format("expected a text, {}", expected);
}

const JsonArray* if_array(const Json* value) { return value ? value->if_array() : nullptr; }

std::optional<std::string_view> if_string(const Json* value) {
  if (!value || !value->is_string()) {
    return std::nullopt;
  }
  return value->get_string();
}

std::optional<std::uint64_t> if_unsigned(const Json* value) {
  // The parser stores 5 as a signed integer and turns to the unsigned kind only beyond the signed
  // range, so both are accepted. Negative numbers and floats such as 5.0 give none.
  if (value && value->is_uint64()) {
    return value->get_uint64();
  }
  if (value && value->is_int64() && value->get_int64() >= 0) {
    return static_cast<std::uint64_t>(value->get_int64());
  }
  return std::nullopt;
}

Json json_object(std::initializer_list<JsonMember> members) {
  JsonObject object(members.size());
  for (const JsonMember& entry : members) {
    // `emplace` leaves an existing member alone, so of two entries with the same key the first one
    // stays.
    object.emplace(entry.key, std::move(entry.value));
  }
  return object;
}

}  // namespace corvani
