#include "sim/routes/query.h"

#include <charconv>

namespace corvani::sim {

Query::Query(std::string_view raw) : raw_(raw) {
  while (!raw.empty()) {
    const auto end = raw.find('&');
    const auto item = raw.substr(0, end);
    const auto equals = item.find('=');
    if (equals == std::string_view::npos) {
      items_.push_back({item, std::nullopt});
    } else {
      items_.push_back({item.substr(0, equals), item.substr(equals + 1)});
    }
    raw = end == std::string_view::npos ? std::string_view() : raw.substr(end + 1);
  }
}

std::string_view Query::first() const {
  return items_.empty() ? std::string_view() : items_[0].key;
}

std::optional<std::string> Query::value(std::string_view key) const {
  for (const auto& item : items_) {
    if (item.key == key && item.value) {
      return percent_decode(*item.value);
    }
  }
  return std::nullopt;
}

std::optional<long long> Query::number(std::string_view key) const {
  const auto text = value(key);
  return text ? read_number(*text) : std::nullopt;
}

std::optional<long long> Query::number_at(std::size_t place) const {
  if (place >= items_.size() || items_[place].value) {
    return std::nullopt;
  }
  return read_number(items_[place].key);
}

std::string percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned byte = 0;
    if (text[i] == '%' && i + 2 < text.size() &&
        std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16).ptr ==
            text.data() + i + 3) {
      decoded.push_back(static_cast<char>(byte));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

std::optional<long long> read_number(std::string_view text) {
  long long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return number;
}

}  // namespace corvani::sim
