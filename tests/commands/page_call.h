#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "shell/call.h"

namespace corvani::test {

// One call as the page makes it, and every answer that it got, so that a second one shows.
class PageCall {
 public:
  // `arguments` is the JSON text of an object.
  PageCall(std::string name, std::string_view arguments = "{}");
  static PageCall with_bytes(std::string name);

  // The call to hand to the dispatcher; it may be taken once.
  shell::Call take();

  // The first answer, once it has come; none when it has not within `limit`.
  std::optional<shell::Answer> answer(Duration limit = 30s) const;
  std::vector<shell::Answer> answers() const;

 private:
  struct Record {
    mutable std::mutex mutex;
    std::condition_variable answered;
    std::vector<shell::Answer> answers;
  };

  std::optional<shell::Call> call_;
  std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

// An answer as a test compares it: the JSON text, "bytes:" and the bytes, or "failure:" and the
// failure's JSON text; "unanswered" when there is none.
std::string shown(const std::optional<shell::Answer>& answer);

}  // namespace corvani::test
