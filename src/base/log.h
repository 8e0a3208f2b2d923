#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <fmt/core.h>

namespace corvani {

// Sends the log, from level info up, to standard output and to `file`, which is started afresh
// whenever it has grown past 40,000 bytes. A file that cannot be written is done without.
void start_logging(const std::optional<std::filesystem::path>& file);

// Writes lines under one target:
//
//   constexpr Log kLog("corvani_lib::store");
//   kLog.warn("It failed: {}", why);  // [2026-01-31][09:05:07][corvani_lib::store][WARN] It fa…
class Log {
 public:
  constexpr explicit Log(std::string_view target) : target_(target) {}

  template <class... Args>
  void error(fmt::format_string<Args...> format, Args&&... args) const {
    write(Level::error, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void warn(fmt::format_string<Args...> format, Args&&... args) const {
    write(Level::warn, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void info(fmt::format_string<Args...> format, Args&&... args) const {
    write(Level::info, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void debug(fmt::format_string<Args...> format, Args&&... args) const {
    write(Level::debug, format, fmt::make_format_args(args...));
  }

 private:
  enum class Level { error, warn, info, debug };

  void write(Level level, fmt::string_view format, fmt::format_args args) const;

  std::string_view target_;
};

}  // namespace corvani
