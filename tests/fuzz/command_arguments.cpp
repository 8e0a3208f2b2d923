// The page names a command and hands it a JSON object, or raw bytes. Whatever it hands, every call
// is answered exactly once, and a refusal is either the sentence about the argument or an error
// object: with no unit connected, nothing reaches further than reading the arguments.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/history/history.h"
#include "app/keep_in_tray.h"
#include "base/async/runtime.h"
#include "base/json.h"
#include "commands/dispatcher.h"
#include "commands/save_places.h"
#include "fuzz/fuzz.h"
#include "helix/session/shared.h"

namespace corvani::fuzz {
namespace {

using namespace std::chrono_literals;

// Commands that would reach beyond this process whatever their arguments: an address typed to
// connect to, a picture on the web, the update feed, the system's dialogs and keys.
constexpr std::array<std::string_view, 7> kLeftOut = {
    "helix_connect",     "web_image",           "app_check_update", "app_install_update",
    "helix_choose_file", "helix_choose_folder", "helix_media_keys",
};

// A folder of this process's own for the files that the commands write.
const Path& folder() {
  static const Path made = [] {
    std::string name = (std::filesystem::temp_directory_path() / "corvani-fuzz-XXXXXX").string();
    require(mkdtemp(name.data()) != nullptr, "a temporary folder can be made");
    return Path(name);
  }();
  static const int removed_at_exit = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  });
  (void)removed_at_exit;
  return made;
}

struct World {
  helix::SessionTask task = helix::SessionShared::create({
      .store = helix::DeviceStore(folder() / "device.json"),
      .listener = [](const helix::SessionSnapshot&) {},
  });
  std::shared_ptr<commands::SharedState> state = std::make_shared<commands::SharedState>();
  std::vector<const commands::Command*> commands;
  Runtime runtime;

  World() {
    state->put(task.shared);
    state->put(std::make_shared<commands::SavePlaces>());
    state->put(std::make_shared<app::KeepInTray>());
    state->put(app::open_history(folder() / "listening-log.jsonl"));
    for (const auto& command : app::command_table()) {
      if (std::ranges::find(kLeftOut, command.name) == kLeftOut.end()) {
        commands.push_back(&command);
      }
    }
  }
};

World& world() {
  static World* const the_world = new World();  // Lives as long as the process: tasks may run.
  return *the_world;
}

}  // namespace

void fuzz_one(std::string_view input) {
  if (input.empty()) {
    return;
  }
  World& w = world();
  const commands::Command& command =
      *w.commands[static_cast<unsigned char>(input.front()) % w.commands.size()];
  input.remove_prefix(1);

  shell::Call call{.name = std::string(command.name)};
  if (auto arguments = parse_json(input); arguments && arguments->is_object()) {
    call.arguments = std::move(arguments->get_object());
  } else {
    call.arguments = shell::BytesPayload{};
  }
  auto answers = std::make_shared<std::atomic<int>>(0);
  auto first = std::make_shared<std::promise<shell::Answer>>();
  call.resolve = [answers, first](shell::Answer answer) {
    if (answers->fetch_add(1) == 0) {
      first->set_value(std::move(answer));
    }
  };
  auto answered = first->get_future();
  require(commands::dispatch_invoke(app::command_table(), {&w.runtime, w.state}, std::move(call)),
          "a command of the table is found");
  require(answered.wait_for(10s) == std::future_status::ready, "every call is answered");
  const shell::Answer answer = answered.get();
  if (const auto* failure = std::get_if<shell::Failure>(&answer)) {
    require(failure->value.is_string() || failure->value.is_object(),
            "a refusal is a sentence or an error object");
  }
  // A second answer to a call would come after the first; the last call is looked at again now.
  static std::shared_ptr<std::atomic<int>> previous;
  require(!previous || previous->load() == 1, "a call is answered once");
  previous = answers;
}

}  // namespace corvani::fuzz
