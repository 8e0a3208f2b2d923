/*
 * Makes a call as the page would and keeps its answers in a record shared with the call's reply
 * function. A test moves the call out with take() and hands it on, then waits in answer() or reads
 * answers(). The record's mutex guards the list, so the answers may come from another thread.
 */
#include "commands/page_call.h"

#include <cstdlib>
#include <utility>
#include <variant>

#include "base/json.h"

namespace corvani::test {

PageCall::PageCall(std::string name, std::string_view arguments) {
  auto parsed = parse_json(arguments);
  if (!parsed || !parsed->is_object()) {
    std::abort();  // The test itself is wrong.
  }
  // The reply function holds its own share of the record, so an answer that comes after the
  // PageCall is gone still has somewhere to land.
  call_.emplace(shell::Call{std::move(name), std::move(parsed->get_object()),
                            [record = record_](shell::Answer answer) {
                              const std::lock_guard lock(record->mutex);
                              record->answers.push_back(std::move(answer));
                              record->answered.notify_all();
                            }});
}

PageCall PageCall::with_bytes(std::string name) {
  PageCall call(std::move(name));
  call.call_->arguments = shell::BytesPayload{};
  return call;
}

shell::Call PageCall::take() { return *std::exchange(call_, std::nullopt); }

std::optional<shell::Answer> PageCall::answer(Duration limit) const {
  std::unique_lock lock(record_->mutex);
  // The predicate is checked before the first wait, so an answer that has already come is returned
  // at once.
  if (!record_->answered.wait_for(lock, limit, [&] { return !record_->answers.empty(); })) {
    return std::nullopt;
  }
  return record_->answers.front();
}

std::vector<shell::Answer> PageCall::answers() const {
  const std::lock_guard lock(record_->mutex);
  return record_->answers;
}

std::string shown(const std::optional<shell::Answer>& answer) {
  if (!answer) {
    return "unanswered";
  }
  if (const auto* json = std::get_if<shell::JsonAnswer>(&*answer)) {
    return json->text;
  }
  if (const auto* bytes = std::get_if<shell::BytesAnswer>(&*answer)) {
    return "bytes:" + bytes->bytes;
  }
  return "failure:" + write_json(std::get<shell::Failure>(*answer).value);
}

}  // namespace corvani::test
