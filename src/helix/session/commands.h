#pragma once

#include <memory>
#include <optional>

#include "base/async/channel.h"
#include "helix/session/snapshot.h"

namespace corvani::helix {

// What a command asks of the session's task: to connect to the candidate, or, with none, to search
// again.
struct SessionCommand {
  std::optional<Candidate> connect;

  bool operator==(const SessionCommand&) const = default;
};

using SessionChannel = Channel<SessionCommand>;

// The session task's end of the command channel. Dropping it closes the channel, so that a command
// sent after the task has ended is dropped.
class CommandReceiver {
 public:
  explicit CommandReceiver(std::shared_ptr<SessionChannel> channel)
      : channel_(std::move(channel)) {}
  CommandReceiver(CommandReceiver&&) = default;
  CommandReceiver& operator=(CommandReceiver&&) = default;
  ~CommandReceiver() {
    if (channel_) {
      channel_->close();
    }
  }

  // Race this; `receive` once it has won.
  Task<void> readable() { return channel_->readable(); }

  // The oldest command, or none when the channel has closed.
  Task<std::optional<SessionCommand>> receive() { return channel_->receive(); }

 private:
  std::shared_ptr<SessionChannel> channel_;
};

}  // namespace corvani::helix
