/*
 * Parses JSON text by feeding it to Boost.JSON's event parser, with `Builder` as the handler that
 * assembles the value. Opening a container stores it in its place and pushes its address on
 * `open_`, closing pops it, and scalars go through `put` to wherever `next_place` points. Texts,
 * keys and numbers may arrive in several parts, which gather in `parts_` until the final event.
 * `parse_json` takes the finished value out only when the whole text was read without an error.
 */
#include <charconv>

#include <boost/json/basic_parser_impl.hpp>

#include "base/json.h"

namespace corvani {
namespace {

using boost::json::error_code;
using boost::json::string_view;

constexpr std::size_t kMaxDepth = 128;

// Builds the value from the parser's events. Boost's own builder cannot refuse a key that is given
// twice, and may round a float to the wrong neighbour.
class Builder {
 public:
  static constexpr std::size_t max_array_size = JsonArray::max_size();
  static constexpr std::size_t max_object_size = JsonObject::max_size();
  static constexpr std::size_t max_string_size = boost::json::string::max_size();
  static constexpr std::size_t max_key_size = max_string_size;

  explicit Builder(DuplicateKeys duplicates) : duplicates_(duplicates) {}

  Json take() { return std::move(root_); }

  bool on_array_begin(error_code&) { return open(JsonArray()); }
  bool on_object_begin(error_code&) { return open(JsonObject()); }
  bool on_array_end(std::size_t, error_code&) { return close(); }
  bool on_object_end(std::size_t, error_code&) { return close(); }

  bool on_key(string_view end, std::size_t, error_code& error) {
    // For a repeated key `emplace` returns the entry already there, and the new value then
    // overwrites it in place: `{"a":1,"b":2,"a":3}` becomes `{"a":3,"b":2}`. When duplicates are
    // refused, the error must be set along with the false result, since that is how the parser
    // learns why it stopped.
    const auto [entry, is_new] = open_.back()->get_object().emplace(whole(end), nullptr);
    if (!is_new && duplicates_ == DuplicateKeys::refuse) {
      error = boost::json::error::syntax;
      return false;
    }
    next_member_ = &entry->value();
    return true;
  }

  bool on_double(double rough, string_view end, error_code&) {
    const std::string digits = whole(end);
    double exact = rough;  // Stays when the number is out of range.
    // Reads the complete digits again for the nearest double.
    std::from_chars(digits.data(), digits.data() + digits.size(), exact);
    return put(exact);
  }
  bool on_string(string_view end, std::size_t, error_code&) { return put(Json(whole(end))); }
  bool on_int64(std::int64_t number, string_view, error_code&) { return put(number); }
  bool on_uint64(std::uint64_t number, string_view, error_code&) { return put(number); }
  bool on_bool(bool flag, error_code&) { return put(flag); }
  bool on_null(error_code&) { return put(nullptr); }

  bool on_key_part(string_view part, std::size_t, error_code&) { return keep(part); }
  bool on_string_part(string_view part, std::size_t, error_code&) { return keep(part); }
  bool on_number_part(string_view part, error_code&) { return keep(part); }

  static bool on_document_begin(error_code&) { return true; }
  static bool on_document_end(error_code&) { return true; }
  static bool on_comment_part(string_view, error_code&) { return true; }
  static bool on_comment(string_view, error_code&) { return true; }

 private:
  Json& next_place() {
    if (open_.empty()) {
      return root_;
    }
    // An array grows by a null that is then overwritten; an object uses the place that the latest
    // `on_key` prepared.
    return open_.back()->is_array() ? open_.back()->get_array().emplace_back(nullptr)
                                    : *next_member_;
  }

  bool put(Json value) {
    // Integer events bring the finished number and do not call `whole`, so digits kept by
    // `on_number_part` may still be here. Left in place, they would be put in front of the next
    // key or text.
    parts_.clear();
    next_place() = std::move(value);
    return true;
  }

  bool open(Json container) {
    // The container is moved into its parent first and the address of the stored one is pushed, so
    // later members land in the tree and not in the parameter.
    open_.push_back(&(next_place() = std::move(container)));
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  bool keep(string_view part) {
    parts_.append(part.data(), part.size());
    return true;
  }

  std::string whole(string_view end) {
    keep(end);
    return std::exchange(parts_, {});
  }

  DuplicateKeys duplicates_;
  Json root_;
  std::vector<Json*> open_;  // Only the innermost grows, so the pointers stay valid.
  Json* next_member_ = nullptr;
  std::string parts_;
};

}  // namespace

std::expected<Json, std::string> parse_json(std::string_view text, DuplicateKeys duplicates) {
  boost::json::parse_options options;
  options.max_depth = kMaxDepth;
  boost::json::basic_parser<Builder> parser(options, duplicates);
  error_code error;
  // `false` says that no more text will follow, so a cut-off `[1,` is an error. For `1 2` the
  // parser stops after the first value, and the rest is reported as extra data.
  const std::size_t used = parser.write_some(false, text.data(), text.size(), error);
  if (!error && used < text.size()) {
    error = boost::json::error::extra_data;
  }
  if (error) {
    return std::unexpected(error.message());
  }
  return parser.handler().take();
}

}  // namespace corvani
