// Commands, polls, searches of the network and card downloads all at once, as a user who browses
// while a large file saves. Run under the thread sanitizer, this is where a race in the core shows.
#include <filesystem>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/json.h"
#include "commands/save_places.h"
#include "endure/rig.h"
#include "sim/sim.h"
#include "support/lan.h"
#include "support/temp_folder.h"

namespace corvani::test {
namespace {

using testing::IsEmpty;

constexpr int kCommandLanes = 3;
constexpr int kCommandsPerLane = 60;
constexpr int kDownloads = 8;
constexpr int kSearches = 6;
constexpr int kDownloadAttempts = 100;
constexpr std::size_t kLongFile = 2 * 1024 * 1024;
constexpr std::size_t kShortFile = 48 * 1024;

PageCall unit_command(int lane, int number) {
  switch ((lane + number) % 6) {
    case 0:
      return {"helix_set_volume", fmt::format(R"({{"volume":{}}})", number % 101)};
    case 1:
      return {"helix_press", R"({"key":"play"})"};
    case 2:
      return {"helix_files", R"({"path":"/sdcard"})"};
    case 3:
      return {"helix_settings"};
    case 4:
      return {"helix_radio_top"};
    default:
      return {"helix_snapshot"};
  }
}

TEST(Overlap, CommandsPollsSearchesAndDownloadsRunTogether) {
  Lan lan("10.77.8.1/24");
  auto unit = lan.add_host("10.77.8.50/24").run([] {
    return std::make_unique<sim::Unit>(sim::Options{.address = "10.77.8.50", .port = 80});
  });
  unit->change([](sim::State& state) {
    state.card.children.push_back({.name = "Long.flac", .size = kLongFile});
    state.card.children.push_back({.name = "Short.flac", .size = kShortFile});
  });
  ASSERT_TRUE(unit->start());
  const helix::DeviceAddr address{"10.77.8.50", 80};

  TempFolder saves;
  auto places = std::make_shared<commands::SavePlaces>();
  places->set_save_folder(saves.path());
  Rig rig;
  rig.state().put(places);
  ASSERT_TRUE(rig.connected_to(address));

  std::vector<std::string> wrong;
  std::mutex mutex;
  auto note = [&](std::string what) {
    const std::lock_guard lock(mutex);
    wrong.push_back(std::move(what));
  };
  // Sends the call, and gives its answer once it is the only one.
  auto send = [&](PageCall call) {
    rig.dispatch(call);
    const std::string answer = shown(call.answer());
    if (call.answers().size() != 1) {
      note(fmt::format("{} answered {} times", answer, call.answers().size()));
    }
    return answer;
  };
  {
    std::vector<std::jthread> lanes;
    for (int lane = 0; lane < kCommandLanes; ++lane) {
      lanes.emplace_back([&, lane] {
        for (int number = 0; number < kCommandsPerLane; ++number) {
          send(unit_command(lane, number));
        }
      });
    }
    lanes.emplace_back([&] {
      for (int number = 0; number < kDownloads; ++number) {
        const std::size_t size = number % 2 == 0 ? kLongFile : kShortFile;
        const Path destination = saves / fmt::format("{}.flac", number);
        const std::string arguments = write_json(
            json_object({{"path", size == kLongFile ? "/sdcard/Long.flac" : "/sdcard/Short.flac"},
                         {"dest", path_to_utf8(destination)}}));
        // While the network is searched there is no unit to download from, and a connection that
        // the unit drops before it has read the request ends the download; the user tries again.
        std::string answer;
        for (int attempt = 0; attempt < kDownloadAttempts; ++attempt) {
          answer = send({"helix_download", arguments});
          if (!answer.contains("notConnected") && !answer.contains("unreachable")) {
            break;
          }
          std::this_thread::sleep_for(50ms);
        }
        if (answer != std::to_string(size) || std::filesystem::file_size(destination) != size) {
          note("download " + answer);
        }
      }
    });
    lanes.emplace_back([&] {
      for (int number = 0; number < kSearches; ++number) {
        if (const auto answer = send({"helix_rescan"}); answer != "null") {
          note("rescan " + answer);
        }
        std::this_thread::sleep_for(150ms);
      }
    });
    lanes.emplace_back([&] {
      for (int number = 0; number < kSearches * 4; ++number) {
        unit->close_idle_connections();
        std::this_thread::sleep_for(40ms);
      }
    });
  }
  EXPECT_THAT(wrong, IsEmpty());
  EXPECT_TRUE(rig.connected_to(address));
}

}  // namespace
}  // namespace corvani::test
