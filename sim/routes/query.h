#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvani::sim {

// The items of a query, in order: "playID&2000001&sonos=0" holds "playID", "2000001" and "sonos"
// with "0". Values are percent-decoded when asked for.
class Query {
 public:
  explicit Query(std::string_view raw);

  std::string_view raw() const { return raw_; }
  std::string_view first() const;  // the first item, whole
  std::optional<std::string> value(std::string_view key) const;
  std::optional<long long> number(std::string_view key) const;
  // The item at `place` as a number, when it is one ("playID&2000001").
  std::optional<long long> number_at(std::size_t place) const;

 private:
  struct Item {
    std::string_view key;
    std::optional<std::string_view> value;
  };
  std::string_view raw_;
  std::vector<Item> items_;
};

std::string percent_decode(std::string_view text);
std::optional<long long> read_number(std::string_view text);

}  // namespace corvani::sim
