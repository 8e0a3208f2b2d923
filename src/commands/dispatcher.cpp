/*
 * Searches the table from the front, so the first of two rows with the same name wins, and moves
 * the call on only after a match.
 */
#include "commands/dispatcher.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace corvani::commands {

bool dispatch_invoke(const CommandTable& table, const CommandContext& context, shell::Call call) {
  const auto command = std::ranges::find(table, std::string_view(call.name), &Command::name);
  if (command == table.end()) {
    return false;
  }
  command->handle(Invocation{std::move(call), context});
  return true;
}

}  // namespace corvani::commands
