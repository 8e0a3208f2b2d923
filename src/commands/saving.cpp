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
