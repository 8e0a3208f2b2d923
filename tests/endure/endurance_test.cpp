// Many thousands of commands from the page, against a unit that misbehaves in every way that a unit
// on a home network does: it stalls, drops connections, answers rubbish, and comes back at another
// address. Every call must still be answered once, no request that may change the unit is sent to
// it twice, the session finds the unit again each time, and nothing that the core holds grows.
//
// CORVANI_ENDURANCE_COMMANDS sets the number of commands (2,000 by default), and
// CORVANI_ENDURANCE_SEED the choices, which the test prints so that a failure can be repeated.
#include <atomic>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <spdlog/spdlog.h>

#include "base/json.h"
#include "endure/resources.h"
#include "endure/rig.h"
#include "helix/clock.h"
#include "sim/sim.h"
#include "support/lan.h"

namespace corvani::test {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kDefaultCommands = 2000;
constexpr int kRepeatableLanes = 3;   // beside the one lane of requests that go once only
constexpr std::size_t kRestarts = 5;  // at another address, spread over the run
constexpr std::size_t kCallsKeptForRecount = 64;  // per lane: a second answer comes soon or never
constexpr auto kAnswerLimit = 90s;  // longer than any command can take, retries and waits included
constexpr unsigned kCallsPerFault = 10;
constexpr unsigned kFaultsPerLoss = 40;

// Growth that a run may show without leaking: the pool's one kept connection and the threads that
// the runtime and libcurl start as they are needed.
constexpr int kSocketSlack = 4;
constexpr int kThreadSlack = 4;
constexpr std::size_t kHeapSlack = 1024 * 1024;

std::size_t setting(const char* name, std::size_t fallback) {
  const char* text = std::getenv(name);
  return text ? std::stoull(text) : fallback;
}

// The commands whose requests may change the unit and so go with `RetryPolicy` 2, sent one after
// another from one lane, so that each of their requests is one of a kind at the unit ("&time=" is
// the millisecond). Their words as the unit's requests name them.
const std::vector<std::string> kOnceOnlyWords = {"play", "next", "back", "playID", "queueID"};

PageCall once_only_call(std::mt19937& random, std::uint64_t track) {
  switch (random() % 3) {
    case 0: {
      static const std::array<const char*, 3> keys = {"play", "next", "back"};
      return {"helix_press", fmt::format(R"({{"key":"{}"}})", keys[random() % keys.size()])};
    }
    case 1:
      return {"vevidoz_play_item", fmt::format(R"({{"id":{}}})", track)};
    default:
      return {"vevidoz_queue", fmt::format(R"({{"id":{}}})", track)};
  }
}

// Commands that the unit may receive again after a lost answer: reading, and setting a value.
PageCall repeatable_call(std::mt19937& random, std::size_t number) {
  switch (random() % 12) {
    case 0:
    case 1:
      return {"vevidoz_search",
              fmt::format(R"({{"kind":"albums","text":"a{}","offset":0,"count":20}})", number)};
    case 2:
      return {"vevidoz_playlists"};
    case 3:
      return {"vevidoz_presets"};
    case 4:
      return {"vevidoz_unit_info"};
    case 5:
      return {"helix_snapshot"};
    case 6:
      return {"helix_settings"};  // The Helix's alone: refused before anything is sent.
    case 7:
      return {"vevidoz_playlist_tracks", R"({"playlist":3000001})"};
    case 8:
      return {"helix_set_volume", fmt::format(R"({{"volume":{}}})", random() % 101)};
    case 9:
      return {"vevidoz_set_shuffle",
              fmt::format(R"({{"on":{}}})", random() % 2 ? "true" : "false")};
    case 10:
      return {"vevidoz_seek", fmt::format(R"({{"fraction":{}}})", (random() % 100) / 100.0)};
    default:
      return random() % 20 == 0 ? PageCall("helix_rescan") : PageCall("vevidoz_unit_log");
  }
}

// The word of a B-series request: "/b2cgi.fcgi?setVolume&volume=3&time=…" is "setVolume".
std::string word_of(const std::string& target) {
  const auto start = target.find('?');
  if (start == std::string::npos) {
    return target;
  }
  return target.substr(start + 1, target.find('&', start) - start - 1);
}

// Two hosts of one network; the unit runs on one of them at a time and moves to the other.
class MovingUnit {
 public:
  explicit MovingUnit(Lan& lan)
      : hosts_{&lan.add_host("10.77.9.50/24"), &lan.add_host("10.77.9.60/24")},
        units_{make(0, "10.77.9.50"), make(1, "10.77.9.60")} {
    EXPECT_TRUE(units_[0]->start());
  }

  sim::Unit& current() { return *units_[at_]; }
  helix::DeviceAddr address() const { return {units_[at_]->address(), units_[at_]->port()}; }

  // Stops the unit and starts it again, as it was, at the other host's address.
  void move() {
    const sim::State state = units_[at_]->state();
    units_[at_]->clear_faults();
    units_[at_]->release_stalled();
    units_[at_]->stop();
    at_ = 1 - at_;
    units_[at_]->change([&](sim::State& unit) { unit = state; });
    EXPECT_TRUE(units_[at_]->start());
  }

  // What both hosts received, and forgets it.
  std::vector<std::string> take_targets() {
    std::vector<std::string> targets;
    for (auto& unit : units_) {
      for (auto& target : unit->targets()) {
        targets.push_back(std::move(target));
      }
      unit->clear_record();
    }
    return targets;
  }

 private:
  std::unique_ptr<sim::Unit> make(int host, const std::string& address) {
    return hosts_[host]->run([&] {
      return std::make_unique<sim::Unit>(sim::Options{
          .family = sim::Family::b3, .address = address, .port = helix::kDefaultUnitPort});
    });
  }

  std::array<Lan::Host*, 2> hosts_;
  std::array<std::unique_ptr<sim::Unit>, 2> units_;
  int at_ = 0;
};

class Endurance : public testing::Test {
 protected:
  Endurance() { spdlog::set_level(spdlog::level::err); }  // Thousands of refusals are expected.
  ~Endurance() override { spdlog::set_level(spdlog::level::info); }

  bool recovered() { return rig_.connected_to(unit_.address()); }

  // Sends the calls of one lane until `count` have been taken by all lanes together.
  void run_lane(int lane, std::size_t count, std::uint64_t track) {
    std::mt19937 random(seed_ + static_cast<unsigned>(lane) * 7919U + taken_.load());
    std::deque<PageCall> kept;
    auto recount = [&](const PageCall& call) {
      if (const auto answers = call.answers().size(); answers != 1) {
        const std::lock_guard lock(mutex_);
        wrongly_answered_.push_back(answers);
      }
    };
    for (std::size_t number; (number = taken_++) < count;) {
      if (random() % kCallsPerFault == 0) {
        misbehave(random);
      }
      PageCall call = lane == 0 ? once_only_call(random, track) : repeatable_call(random, number);
      const auto before = helix::now_millis();
      rig_.dispatch(call);
      const auto answer = call.answer(kAnswerLimit);
      if (!answer) {
        ADD_FAILURE() << "A call was not answered";
      }
      ++answered_;
      // Without a unit, a user waits until Corvani has found it again, and so does the lane.
      if (answer && tally(*answer) == "notConnected" && !recovered()) {
        ADD_FAILURE() << "The session did not find the unit again";
      }
      kept.push_back(std::move(call));
      if (kept.size() > kCallsKeptForRecount) {
        recount(kept.front());
        kept.pop_front();
      }
      if (lane == 0) {
        // The next change is made in another millisecond, and so is a request of its own.
        while (helix::now_millis() <= before + 1) {
          std::this_thread::sleep_for(1ms);
        }
      }
    }
    for (const auto& call : kept) {
      recount(call);
    }
  }

  // Counts the answer by its kind, and gives that: done, or the code of the failure.
  std::string tally(const shell::Answer& answer) {
    std::string kind = "done";
    if (const auto* failure = std::get_if<shell::Failure>(&answer)) {
      kind = std::string(if_string(member(failure->value, "code")).value_or("other"));
    }
    const std::lock_guard lock(mutex_);
    ++outcomes_[kind];
    return kind;
  }

  // Something that goes wrong at the unit: now and then it stops answering its polls for long
  // enough that the session loses it, and otherwise one request or two go wrong.
  void misbehave(std::mt19937& random) {
    sim::Unit& unit = unit_.current();
    if (random() % kFaultsPerLoss == 0) {
      unit.add_fault(sim::Fault::silent().only("status").times(3));
      ++losses_;
      return;
    }
    switch (random() % 7) {
      case 0:
        unit.add_fault(sim::Fault::cut().times(1));
        break;
      case 1:
        unit.add_fault(sim::Fault::body("}{ rubbish").times(1));
        break;
      case 2:
        unit.add_fault(sim::Fault::not_json().times(1));
        break;
      case 3:
        unit.add_fault(sim::Fault::cut_short().times(1));
        break;
      case 4:
        unit.add_fault(sim::Fault::status(500).times(1));
        break;
      case 5:
        unit.add_fault(sim::Fault::slow(50ms).times(2));
        break;
      default:
        unit.close_idle_connections();
        break;
    }
    ++faults_;
  }

  // One stretch of the run: `count` calls with the unit misbehaving, ending with a move to the
  // other address. Then checks what the unit received and that the session found it again.
  void run_stretch(std::size_t count, std::uint64_t track) {
    taken_ = 0;
    {
      std::vector<std::jthread> lanes;
      for (int lane = 0; lane <= kRepeatableLanes; ++lane) {
        lanes.emplace_back([this, lane, count, track] { run_lane(lane, count, track); });
      }
    }
    unit_.current().clear_faults();
    unit_.current().release_stalled();
    EXPECT_TRUE(recovered()) << "after the faults";

    unit_.move();
    ++moves_;
    EXPECT_TRUE(recovered()) << "after moving to " << to_string(unit_.address());
    check_once_only_requests();
  }

  void check_once_only_requests() {
    std::map<std::string, int> arrivals;
    for (const auto& target : unit_.take_targets()) {
      if (std::ranges::find(kOnceOnlyWords, word_of(target)) != kOnceOnlyWords.end()) {
        ++arrivals[target];
      }
    }
    once_only_ += arrivals.size();
    for (const auto& [target, times] : arrivals) {
      EXPECT_EQ(times, 1) << target << " arrived more than once";
    }
  }

  // A track of the unit's library, to play.
  std::uint64_t some_track() {
    const std::string answer =
        rig_.answer_to({"vevidoz_search", R"({"kind":"tracks","text":"a","offset":0,"count":5})"});
    const auto list = parse_json(answer);
    const auto* items = list ? list->if_array() : nullptr;
    if (!items || items->empty()) {
      ADD_FAILURE() << "The unit has no tracks to play: " << answer;
      return 0;
    }
    return if_unsigned(member((*items)[0], "id")).value_or(0);
  }

  Lan lan_{"10.77.9.1/24"};
  MovingUnit unit_{lan_};
  unsigned seed_ = static_cast<unsigned>(setting("CORVANI_ENDURANCE_SEED", std::random_device()()));

  std::atomic<std::size_t> taken_ = 0;
  std::atomic<std::size_t> answered_ = 0;
  std::mutex mutex_;
  std::vector<std::size_t> wrongly_answered_;
  std::map<std::string, std::size_t> outcomes_;
  std::size_t moves_ = 0;
  std::atomic<std::size_t> losses_ = 0;
  std::atomic<std::size_t> faults_ = 0;
  std::size_t once_only_ = 0;
  Rig rig_;  // Last, so that the session ends before the units go.
};

TEST_F(Endurance, EveryCallIsAnsweredOnceAndNothingGrowsWhileTheUnitMisbehaves) {
  const std::size_t commands = setting("CORVANI_ENDURANCE_COMMANDS", kDefaultCommands);
  std::printf("seed %u, %zu commands\n", seed_, commands);
  ASSERT_TRUE(recovered()) << "The session never found the unit";
  const std::uint64_t track = some_track();

  // The first two stretches warm everything up: pools, threads, the allocator's caches, and a
  // unit on each host (each simulated unit holds its own copy of the unit's state).
  const std::size_t stretch = std::max<std::size_t>(commands / (kRestarts + 1), 1);
  run_stretch(stretch, track);
  run_stretch(stretch, track);
  const Resources before = resources_now();
  const auto started = Clock::now();
  for (std::size_t sent = 2 * stretch; sent < commands;) {
    const std::size_t count = std::min(stretch, commands - sent);
    run_stretch(count, track);
    sent += count;
    std::printf("after %zu: %s\n", sent, to_string(resources_now()).c_str());
    std::fflush(stdout);  // A long run shows how far it has come.
  }
  const auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
  const Resources after = resources_now();

  std::printf(
      "%zu calls answered, %zu once-only requests reached the unit, %zu faults, %zu times lost, "
      "%zu moves, in %.1f s after the first two stretches\nbefore: %s\nafter:  %s\n",
      answered_.load(), once_only_, faults_.load(), losses_.load(), moves_, seconds,
      to_string(before).c_str(), to_string(after).c_str());
  for (const auto& [kind, count] : outcomes_) {
    std::printf("  %s: %zu\n", kind.c_str(), count);
  }
  EXPECT_THAT(wrongly_answered_, testing::IsEmpty()) << "answer counts of calls answered wrongly";
  EXPECT_LE(after.sockets, before.sockets + kSocketSlack);
  EXPECT_LE(after.threads, before.threads + kThreadSlack);
  EXPECT_LE(after.heap_bytes, before.heap_bytes + kHeapSlack);
}

}  // namespace
}  // namespace corvani::test
