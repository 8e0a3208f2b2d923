/*
 * Swaps spdlog's default logger for one that writes to an in-memory ring, reads the payloads back
 * as strings, and puts the previous logger back at the end.
 */
#include "support/log_capture.h"

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace corvani::test {

struct LogCapture::State {
  std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
  // Holds 1000 messages; beyond that the oldest are dropped, so `lines()` gives the latest 1000.
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink =
      std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(1000);
};

LogCapture::LogCapture() : state_(std::make_unique<State>()) {
  const auto logger = std::make_shared<spdlog::logger>("", state_->sink);
  logger->set_level(spdlog::level::debug);
  spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture() { spdlog::set_default_logger(state_->previous); }

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> lines;
  for (const auto& message : state_->sink->last_raw()) {
    lines.emplace_back(message.payload.begin(), message.payload.end());
  }
  return lines;
}

}  // namespace corvani::test
