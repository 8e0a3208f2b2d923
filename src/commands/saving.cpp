#include "commands/saving.h"

#include <memory>

#include "base/async/channel.h"
#include "base/text.h"

namespace corvani::commands {
namespace {

constexpr std::string_view kNoName = "file";

// Opens a dialog with `open` and waits for what the user picked. The dialog reports on the
// window's thread, into a channel that outlives this task if need be.
template <class Open>
Task<shell::Picked> picked_with(Open open) {
  auto outcome = std::make_shared<Channel<shell::Picked>>();
  open([outcome](shell::Picked picked) { outcome->send(std::move(picked)); });
  auto received = co_await outcome->receive();
  co_return *std::move(received);
}

}  // namespace

Task<helix::UnitResult<std::optional<std::string>>> helix_choose_folder(shell::FileDialogs& dialogs,
                                                                        SavePlaces& places) {
  const auto picked =
      co_await picked_with([&](shell::FileDialogs::Report report) { dialogs.pick_folder(report); });
  if (!picked) {
    co_return helix::invalid("Couldn't use that folder: {}", picked.error());
  }
  if (!*picked) {
    co_return std::nullopt;
  }
  places.set_save_folder(**picked);
  co_return path_to_utf8(**picked);
}

Task<helix::UnitResult<std::optional<std::string>>> helix_choose_file(shell::FileDialogs& dialogs,
                                                                      SavePlaces& places,
                                                                      std::string name) {
  const auto picked = co_await picked_with([&](shell::FileDialogs::Report report) {
    dialogs.pick_save_file(suggested_file_name(name), report);
  });
  if (!picked) {
    co_return helix::invalid("Couldn't use that place: {}", picked.error());
  }
  if (!*picked) {
    co_return std::nullopt;
  }
  places.set_save_file(**picked);
  co_return path_to_utf8(**picked);
}

std::string suggested_file_name(std::string_view name) {
  std::string_view last;
  while (!name.empty()) {
    const auto separator = name.find_last_of("/\\");
    const std::string_view part =
        separator == std::string_view::npos ? name : name.substr(separator + 1);
    name = separator == std::string_view::npos ? std::string_view() : name.substr(0, separator);
    if (!part.empty() && part != ".") {
      last = part;
      break;
    }
  }
  if (last.empty() || last == "..") {
    return std::string(kNoName);
  }
  return to_valid_utf8(last);
}

}  // namespace corvani::commands
