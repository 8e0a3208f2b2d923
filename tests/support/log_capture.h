#pragma once

#include <memory>
#include <string>
#include <vector>

namespace corvani::test {

// Collects the log, debug lines included, while it lives. Make it before anything that logs from
// another thread, so that it is destroyed after it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();

  // Without the time: "[corvani_lib::store][WARN] Could not …".
  std::vector<std::string> lines() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace corvani::test
