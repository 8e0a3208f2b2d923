// corvani-sim: one simulated unit, for the demo.
//
//   corvani-sim [--family helix|b2|b3] [--cgi b2cgi.fcgi|b2gci.fcgi] [--address IP] [--port N]
//               [--greeting-port N] [--no-greeting] [--still] [--tracks N] [--hold-card-files N]
//               [--card-folder N] [--large-card-file N] [--no-card] [--no-drive]
//               [--second-drive] [--failing-usb-reads N] [--refuse-named-rips] [--talkative]
//               [--zone NAME] [--delay-ms N] [--record FILE]
//
// --tracks gives a B-series unit an invented library of that many tracks, up to 999,999.
// --hold-card-files sends N bytes of each file of the card and then holds the rest for good, so
// that a download is under way for as long as one needs.
// --card-folder puts a folder of N songs on a Helix unit's card, under a long name and with some
// long titles, as a card copied from a large collection holds. --large-card-file puts a recording
// of N MiB at the top of a Helix unit's card, "Whole Night.wav". --no-card leaves the slot empty.
// --no-drive leaves a B-series unit's first USB port empty.
// --second-drive plugs a drive into a B-series unit's second USB port as well as its first.
// --failing-usb-reads answers the first N listings of a USB folder with 500, as a unit does whose
// drive is still being mounted.
// --refuse-named-rips makes a B-series unit answer a rip that carries its own names with 404, as a
// unit does whose firmware takes only rips of its own lookup.
// --talkative fills the unit's status and log with the names of the networks about it, its
// addresses and its identifiers, as a unit that has run for a while writes them.
// --zone renames a Helix unit's current zone, as its owner may have named it.
// --delay-ms answers every request N ms after it came, as a unit on a home network does: tens of
// milliseconds where the simulator alone takes about two.
// --record writes the target of every request, one a line, to FILE as the request comes.
// --fail-once answers the first request whose target holds PART with 500, as a unit does that is
// busy with something else; it may be given for several parts.
//
// Prints the port it listens on, alone on a line, and runs until SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>
#include <pthread.h>

#include "sim/sim.h"
#include "sim/state/files.h"
#include "sim/state/generated_library.h"

namespace {

using corvani::sim::Family;

constexpr std::string_view kUsage =
    "usage: corvani-sim [--family helix|b2|b3] [--cgi b2cgi.fcgi|b2gci.fcgi] [--address IP]\n"
    "                   [--port N] [--greeting-port N] [--no-greeting] [--still] [--tracks N]\n"
    "                   [--hold-card-files N] [--card-folder N] [--large-card-file N]\n"
    "                   [--no-card] [--no-drive] [--second-drive] [--failing-usb-reads N]\n"
    "                   [--refuse-named-rips] [--talkative] [--zone NAME] [--delay-ms N]\n"
    "                   [--record FILE] [--fail-once PART]...\n";

std::optional<std::uint16_t> port_of(std::string_view text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  const auto number = std::stoul(std::string(text));
  return number > 65535 ? std::nullopt : std::optional(static_cast<std::uint16_t>(number));
}

struct Command {
  corvani::sim::Options options{.clock_runs = true};
  bool greets = true;
  std::optional<std::size_t> tracks;
  std::optional<std::size_t> card_bytes_sent;
  std::optional<std::size_t> failing_usb_reads;
  std::optional<std::size_t> card_folder_songs;
  std::optional<std::size_t> large_card_file_mib;
  bool card_in = true;
  bool first_drive = true;
  bool second_drive = false;
  bool refuses_named_rips = false;
  bool talkative = false;
  std::optional<std::string> zone;
  std::optional<std::size_t> delay_ms;
  std::vector<std::string> failing_once;
};

constexpr std::size_t kSongBytes = 48 * 1024;
constexpr std::size_t kMebibyte = 1024 * 1024;
// Every so often a title runs on, as live recordings and classical works do.
constexpr std::size_t kLongTitleEvery = 7;

corvani::sim::FileNode large_folder(std::size_t songs) {
  static constexpr std::string_view kWords[] = {"Harbour",  "Lantern", "Slipway", "Gull",
                                                "Ropewalk", "Tide",    "Kell",    "Winter"};
  corvani::sim::FileNode folder{
      .name = "Every Session Recorded at the Old Harbour Rooms, Kept Whole and Untrimmed",
      .folder = true};
  for (std::size_t n = 1; n <= songs; ++n) {
    auto title = fmt::format("{} {}", kWords[n % std::size(kWords)],
                             kWords[(n / std::size(kWords)) % std::size(kWords)]);
    if (n % kLongTitleEvery == 0) {
      title += " (Live at the Harbour Rooms, Second Night, Recorded from the Desk Without Cuts)";
    }
    folder.children.push_back({.name = fmt::format("{:04} {}.flac", n, title), .size = kSongBytes});
  }
  return folder;
}

// A second drive, with a folder and a song of its own at the top.
corvani::sim::FileNode second_drive() {
  const auto song = [](std::string name) {
    return corvani::sim::FileNode{.name = std::move(name), .size = kSongBytes};
  };
  return {.name = "usbc",
          .folder = true,
          .children = {{.name = "Field Recordings",
                        .folder = true,
                        .children = {song("01 Curlews at Dusk.flac"), song("02 Low Water.flac")}},
                       song("Harbour Bell.mp3")}};
}

// What a unit says about its network once it has run a while: where it is, who its neighbours
// are, and what the radio directory knows it by.
void make_talkative(corvani::sim::State& state) {
  constexpr std::string_view kAddress = "192.168.1.50";
  constexpr std::string_view kMac = "00:1A:2B:3C:4D:5E";
  constexpr std::string_view kDirectoryHost = "vz4k2q9.radio-directory.example";
  state.ssid = "Larkspur";
  state.status_extras = {
      {"ssid", R"("Larkspur")"},
      {"ssids", R"(["Larkspur", "Larkspur-5G", "Oak Lane Guest"])"},
      {"ip", fmt::format(R"("{}")", kAddress)},
      {"mac", fmt::format(R"("{}")", kMac)},
      {"network", fmt::format(R"("Larkspur, {} via 192.168.1.1")", kAddress)},
      {"radioLink",
       fmt::format(R"("http://{}/play?station=9&mac={}&fmt=mp3")", kDirectoryHost, "001a2b3c4d5e")},
  };
  for (int round = 0; round < 12; ++round) {
    state.log.push_back(fmt::format("wifi: joined Larkspur as {} ({})", kAddress, kMac));
    state.log.push_back("wifi: scan found Larkspur-5G, Oak Lane Guest, Larkspur");
    state.log.push_back(
        fmt::format("dhcp: lease {} from 192.168.1.1 for 00-1a-2b-3c-4d-5e", kAddress));
    state.log.push_back(
        fmt::format("radio: GET http://{}/list?id=7&mac=001A2B3C4D5E", kDirectoryHost));
    // A line long enough to be cut, with an address just where the cut comes.
    state.log.push_back(fmt::format("upnp: {:.<231} {} answered", "announce", kAddress));
  }
}

std::optional<std::size_t> count_of(std::string_view text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  return std::stoul(std::string(text));
}

std::optional<Command> read_arguments(int argc, char** argv) {
  Command command;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--no-greeting") {
      command.greets = false;
      continue;
    }
    if (flag == "--still") {
      command.options.clock_runs = false;
      continue;
    }
    if (flag == "--no-card") {
      command.card_in = false;
      continue;
    }
    if (flag == "--no-drive") {
      command.first_drive = false;
      continue;
    }
    if (flag == "--second-drive") {
      command.second_drive = true;
      continue;
    }
    if (flag == "--refuse-named-rips") {
      command.refuses_named_rips = true;
      continue;
    }
    if (flag == "--talkative") {
      command.talkative = true;
      continue;
    }
    if (i + 1 == argc) {
      return std::nullopt;
    }
    const std::string_view value = argv[++i];
    if (flag == "--family") {
      if (value == "helix") {
        command.options.family = Family::helix;
      } else if (value == "b2") {
        command.options.family = Family::b2;
      } else if (value == "b3") {
        command.options.family = Family::b3;
      } else {
        return std::nullopt;
      }
    } else if (flag == "--cgi" && (value == "b2cgi.fcgi" || value == "b2gci.fcgi")) {
      command.options.cgi = value;
    } else if (flag == "--address") {
      command.options.address = value;
    } else if (flag == "--port" && port_of(value)) {
      command.options.port = *port_of(value);
    } else if (flag == "--tracks" && count_of(value)) {
      command.tracks = count_of(value);
    } else if (flag == "--hold-card-files" && count_of(value)) {
      command.card_bytes_sent = count_of(value);
    } else if (flag == "--card-folder" && count_of(value)) {
      command.card_folder_songs = count_of(value);
    } else if (flag == "--large-card-file" && count_of(value)) {
      command.large_card_file_mib = count_of(value);
    } else if (flag == "--failing-usb-reads" && count_of(value)) {
      command.failing_usb_reads = count_of(value);
    } else if (flag == "--delay-ms" && count_of(value)) {
      command.delay_ms = count_of(value);
    } else if (flag == "--record" && !value.empty()) {
      command.options.record_file = value;
    } else if (flag == "--zone" && !value.empty()) {
      command.zone = std::string(value);
    } else if (flag == "--fail-once" && !value.empty()) {
      command.failing_once.emplace_back(value);
    } else if (flag == "--greeting-port" && port_of(value)) {
      command.options.greeting_port = *port_of(value);
    } else {
      return std::nullopt;
    }
  }
  return command;
}

}  // namespace

int main(int argc, char** argv) {
  const auto command = read_arguments(argc, argv);
  if (!command) {
    fmt::print(stderr, "{}", kUsage);
    return 2;
  }

  // Blocked before the unit's thread starts, so that only sigwait sees them.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);

  corvani::sim::Unit unit(command->options);
  unit.change([&](corvani::sim::State& state) {
    state.greeting.answer = command->greets;
    if (command->tracks) {
      use_library(state, corvani::sim::generated_library({.tracks = *command->tracks}));
    }
    if (command->card_folder_songs) {
      state.card.children.push_back(large_folder(*command->card_folder_songs));
    }
    if (command->large_card_file_mib) {
      state.card.children.push_back(
          {.name = "Whole Night.wav", .size = *command->large_card_file_mib * kMebibyte});
    }
    state.sd_mounted = state.sd_mounted && command->card_in;
    if (!command->first_drive) {
      state.usb_a.children.clear();
    }
    if (command->second_drive) {
      state.usb_c = second_drive();
    }
    if (command->talkative) {
      make_talkative(state);
    }
    if (command->zone) {
      for (auto& zone : state.zones) {
        if (zone.name == state.zone) {
          zone.name = *command->zone;
        }
      }
      state.zone = *command->zone;
    }
  });
  if (command->delay_ms) {
    unit.add_fault(corvani::sim::Fault::pace(std::chrono::milliseconds(*command->delay_ms)));
  }
  if (command->refuses_named_rips) {
    unit.add_fault(corvani::sim::Fault::status(404).only("newRip"));
  }
  if (command->card_bytes_sent) {
    unit.add_fault(corvani::sim::Fault::stall(*command->card_bytes_sent).only("/sdcard/"));
  }
  if (command->failing_usb_reads) {
    unit.add_fault(
        corvani::sim::Fault::status(500).only("listDir").times(*command->failing_usb_reads));
  }
  for (const auto& part : command->failing_once) {
    unit.add_fault(corvani::sim::Fault::status(500).only(part).times(1));
  }
  if (const auto started = unit.start(); !started) {
    fmt::print(stderr, "corvani-sim: {}\n", started.error());
    return 1;
  }
  fmt::print("{}\n", unit.port());
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stops, &signal);
  unit.stop();
  return 0;
}
