/*
 * Sends log lines to standard output and, when a path is given, to a file of limited size.
 * `start_logging` installs the default logger that `Log::write` then uses. Times are in UTC, and
 * debug lines are dropped because the level is set to info.
 */
#include "base/log.h"

#include <array>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "base/files.h"

namespace corvani {
namespace {

constexpr std::uintmax_t kFileLimitBytes = 40'000;

// Opens the file for each line. Lines are rare, and so nothing is held open or left unwritten when
// the program is killed or an installer replaces it.
class LimitedFileSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit LimitedFileSink(Path file) : file_(std::move(file)) {}

 private:
  void sink_it_(const spdlog::details::log_msg& message) override {
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    std::error_code missing;
    // The size is checked before writing, so the file can pass the limit by one line before it is
    // started afresh. On an error `file_size` returns the largest possible number, which must not
    // count as full.
    const bool full = std::filesystem::file_size(file_, missing) > kFileLimitBytes && !missing;
    if (missing && !create_folder_for(file_)) {
      return;
    }
    if (auto output = full ? OutputFile::create(file_) : OutputFile::append_to(file_)) {
      std::ignore = output->write({line.data(), line.size()});
    }
  }

  void flush_() override {}

  Path file_;
};

}  // namespace

void start_logging(const std::optional<Path>& file) {
  const auto logger =
      std::make_shared<spdlog::logger>("", std::make_shared<spdlog::sinks::stdout_sink_mt>());
  // The file has to join before `set_pattern`, which reaches only the sinks the logger already
  // has.
  if (file) {
    logger->sinks().push_back(std::make_shared<LimitedFileSink>(*file));
  }
  logger->set_pattern("[%Y-%m-%d][%H:%M:%S]%v", spdlog::pattern_time_type::utc);
  logger->set_level(spdlog::level::info);
  spdlog::set_default_logger(logger);
}

void Log::write(Level level, fmt::string_view format, fmt::format_args args) const {
  static constexpr std::array<std::pair<spdlog::level::level_enum, std::string_view>, 4> kLevels{{
      {spdlog::level::err, "ERROR"},
      {spdlog::level::warn, "WARN"},
      {spdlog::level::info, "INFO"},
      {spdlog::level::debug, "DEBUG"},
  }};
  // The level's number is the index, so the table must keep the order of the enumeration.
  const auto& [severity, name] = kLevels[static_cast<std::size_t>(level)];
  // Asked first to spare the formatting of lines that would be dropped.
  if (spdlog::should_log(severity)) {
    spdlog::log(severity, "[{}][{}] {}", target_, name, fmt::vformat(format, args));
  }
}

}  // namespace corvani
