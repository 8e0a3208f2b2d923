#include "commands/saving.h"

#include <memory>

#include "base/async/channel.h"
#include "base/text.h"

namespace corvani::commands {
namespace {

// Opens a dialog with `open` and waits for what the user picked. The dialog reports on the
// window's thread, into a channel that outlives this task if need be.
template <class Open>
Task<shell::Picked> picked_with(Open open) {
  auto outcome = std::make_shared<Channel<shell::Picked>>();
  open([outcome](shell::Picked picked) { outcome->send(std::move(picked)); });
  auto received = co_await outcome->receive();
  co_return *std::move(received);
}

// What a dialog's outcome answers: the place picked, which `keep` records in `places`; nothing when
// the user cancelled; the refusal `unusable`, filled with the reason, when it is no local path.
helix::UnitResult<std::optional<std::string>> chosen(
    const shell::Picked& picked, fmt::format_string<const std::string&> unusable,
    SavePlaces& places, void (SavePlaces::*keep)(Path)) {
  if (!picked) {
    return helix::invalid(unusable, picked.error());
  }
  if (!*picked) {
    return std::nullopt;
  }
  (places.*keep)(**picked);
  return path_to_utf8(**picked);
}

}  // namespace

Task<helix::UnitResult<std::optional<std::string>>> helix_choose_folder(shell::FileDialogs& dialogs,
                                                                        SavePlaces& places) {
  const auto picked =
      co_await picked_with([&](shell::FileDialogs::Report report) { dialogs.pick_folder(report); });
  co_return chosen(picked, "Couldn't use that folder: {}", places, &SavePlaces::set_save_folder);
}

Task<helix::UnitResult<std::optional<std::string>>> helix_choose_file(shell::FileDialogs& dialogs,
                                                                      SavePlaces& places,
                                                                      std::string name) {
  const auto picked = co_await picked_with([&](shell::FileDialogs::Report report) {
    dialogs.pick_save_file(suggested_file_name(name), report);
  });
  co_return chosen(picked, "Couldn't use that place: {}", places, &SavePlaces::set_save_file);
}

}  // namespace corvani::commands
