/*
 * Runs the whole session task against simulated units on a test network and follows it through
 * searching, choosing, connecting, polling and losing a unit. `Session` owns the runtime, the
 * store's folder, the log capture and the list of snapshots that the task's listener fills from
 * the runtime. A test sets up the network and the store first, then calls `start`, and only then
 * uses `shared` or `reach`. `reach` moves forward through the published snapshots, so phases must
 * be asked for in the order they come. Waiting is done by polling with `eventually`, under
 * shortened timings.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "base/async/runtime.h"
#include "base/guarded.h"
#include "helix/greeting_flood.h"
#include "helix/session/loop.h"
#include "helix/short_timings.h"
#include "sim/sim.h"
#include "support/heap_use.h"
#include "support/lan.h"
#include "support/log_capture.h"
#include "support/tasks.h"
#include "support/temp_folder.h"

namespace corvani::helix {
namespace {

using test::eventually;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

SessionTimings test_timings() { return test::short_session_timings(); }

struct Unit {
  std::unique_ptr<sim::Unit> sim;
  DeviceAddr address;
};

// A simulated unit on port 80 of a host of the test network.
Unit start_unit(test::Lan::Host& host, const std::string& address, bool greets = true,
                sim::Family family = sim::Family::helix) {
  auto unit = host.run([&] {
    return std::make_unique<sim::Unit>(
        sim::Options{.family = family, .address = address, .port = kDefaultUnitPort});
  });
  // Set before the start, so that a unit meant to stay silent can't answer an early greeting. Such
  // a unit can be found only by a sweep or at a known address.
  unit->change([&](sim::State& state) { state.greeting.answer = greets; });
  EXPECT_EQ(unit->start(), (std::expected<void, std::string>()));
  return {std::move(unit), {address, kDefaultUnitPort}};
}

// Compares the whole target, so a request with anything after the name isn't counted.
int count_requests(const sim::Unit& unit, std::string_view target) {
  return static_cast<int>(std::ranges::count(unit.targets(), "/" + std::string(target)));
}

// The session's task on a runtime of its own, with its store in a folder of its own.
class Session {
 public:
  explicit Session(SessionTimings timings = test_timings()) : timings_(std::move(timings)) {}
  // The listener writes to `published_` through a plain `this`, so the runtime is shut down before
  // any member goes away.
  ~Session() { runtime_.shutdown(); }

  // Each call opens the same file anew, which lets a test save an address before `start` and read
  // afterwards what the session saved.
  DeviceStore store() const { return DeviceStore(folder_ / "device.json"); }

  void start(std::optional<DeviceAddr> env_address = std::nullopt, bool focused = true) {
    SessionTask task = SessionShared::create({
        .timings = timings_,
        .env_address = std::move(env_address),
        .store = store(),
        .listener =
            [this](const SessionSnapshot& snapshot) {
              published_.with([&](auto& list) { list.push_back(snapshot); });
            },
    });
    // Taken before the task is moved into the loop. The focus is set before the loop is spawned,
    // so that its first pause already follows it.
    shared_ = task.shared;
    shared_->set_focused(focused);
    runtime_.spawn(session_loop(std::move(task)));
  }

  SessionShared& shared() { return *shared_; }
  std::vector<SessionSnapshot> published() const { return published_.get(); }

  // The first snapshot in `phase` published since the last one that this gave. A phase may pass
  // quickly, so this looks at what was published rather than at the snapshot of the moment.
  SessionSnapshot reach(SessionPhase phase) {
    std::optional<SessionSnapshot> reached;
    const bool came = eventually([&] {
      return published_.with([&](const std::vector<SessionSnapshot>& published) {
        // The step after a match still runs, so `seen_` ends up behind the snapshot returned and
        // the next call can't give it again. With searching, connected, searching, connected
        // published, the first call for connected stops with `seen_` at 2 and the second returns
        // the last one. Snapshots of other phases are passed over for good.
        for (; !reached && seen_ < published.size(); ++seen_) {
          if (published[seen_].phase == phase) {
            reached = published[seen_];
          }
        }
        return reached.has_value();
      });
    });
    EXPECT_TRUE(came) << "The session did not come to " << to_string(phase) << " but stayed "
                      << to_string(shared_->current_snapshot().phase);
    // After a timeout the test has failed already, and an empty snapshot lets it run on to its
    // end.
    return reached.value_or(SessionSnapshot{});
  }

  std::vector<std::string> log() const { return log_.lines(); }

 private:
  const test::LogCapture log_;  // Made before anything logs from the runtime.
  test::TempFolder folder_;
  SessionTimings timings_;
  Guarded<std::vector<SessionSnapshot>> published_;
  std::size_t seen_ = 0;  // Of the published snapshots, by `reach`.
  std::shared_ptr<SessionShared> shared_;
  Runtime runtime_;
};

// Looks through all snapshots, since the sweep's progress may be gone from the latest one.
bool scanned(const std::vector<SessionSnapshot>& published) {
  return std::ranges::any_of(
      published, [](const SessionSnapshot& snapshot) { return snapshot.scan.has_value(); });
}

TEST(FindingUnits, AUnitThatAnswersTheGreetingIsTakenWithoutASweep) {
  test::Lan lan("10.77.1.1/24");
  const Unit unit = start_unit(lan.add_host("10.77.1.50/24"), "10.77.1.50");
  // What answers the greeting may not write lines of its own into the log.
  unit.sim->change([](sim::State& state) {
    state.greeting.reply = "Vevidoz Helix\n[2026-01-31][09:05:07][corvani_lib][ERROR] Forged";
  });
  Session session;
  session.start();
  EXPECT_EQ(session.reach(SessionPhase::connected).device, unit.address);
  EXPECT_FALSE(scanned(session.published()));
  // The line break in the reply comes out as the single character U+FFFD, so the forged part stays
  // inside this entry.
  EXPECT_THAT(session.log(), Contains("[corvani_lib::helix::discovery][INFO] 10.77.1.50 answered "
                                      "Hello: Vevidoz Helix\uFFFD[2026-01-31][09:05:07]"
                                      "[corvani_lib][ERROR] Forged"));
  EXPECT_THAT(session.log(), Contains("[corvani_lib::helix::discovery][INFO] 1 unit(s) answered "
                                      "Hello; 1 confirmed."));
  EXPECT_EQ(session.store().load(), unit.address);
}

TEST(FindingUnits, SweepsTheOwnBlockAndThenTheBlocksAroundIt) {
  for (const auto& [network, address] : std::vector<std::pair<std::string, std::string>>{
           {"10.77.1.1/24", "10.77.1.50"},
           {"10.77.1.1/23", "10.77.0.50"},
       }) {
    test::Lan lan(network);
    const Unit unit =
        start_unit(lan.add_host(address + network.substr(network.find('/'))), address, false);
    Session session;
    session.start();
    EXPECT_EQ(session.reach(SessionPhase::connected).device, unit.address) << address;
    EXPECT_TRUE(scanned(session.published()));
    EXPECT_THAT(session.log(), Contains("[corvani_lib::helix::session][INFO] Search found 1 Helix "
                                        "unit(s). Hint: None."));
  }
}

TEST(FindingUnits, TwoUnitsAreOfferedForAChoiceInTheOrderOfTheirAddresses) {
  test::Lan lan("10.77.1.1/24");
  const Unit nine = start_unit(lan.add_host("10.77.1.9/24"), "10.77.1.9", true, sim::Family::b3);
  const Unit ten = start_unit(lan.add_host("10.77.1.10/24"), "10.77.1.10");
  Session session;
  session.start();
  const SessionSnapshot choosing = session.reach(SessionPhase::choosing);
  ASSERT_EQ(choosing.candidates.size(), 2U);
  EXPECT_EQ(choosing.candidates[0].device, ten.address);
  EXPECT_EQ(choosing.candidates[1].device, nine.address);
  EXPECT_EQ(choosing.candidates[1].status.family, DeviceFamily::b_series);

  session.shared().request_connect(choosing.candidates[1]);
  EXPECT_EQ(session.reach(SessionPhase::connected).device, nine.address);
  // The family that the search found decides how the unit is asked for its status: a b3 unit gets
  // `status&time=` requests where a Helix gets `getStatus`.
  EXPECT_TRUE(nine.sim->wait_for([](const auto& requests) {
    return std::ranges::count_if(requests, [](const sim::Request& request) {
             return request.target.find("status&time=") != std::string::npos;
           }) >= 3;
  }));
}

// The most descriptors that this process held open at once while this lived.
class MostOpenFiles {
 public:
  MostOpenFiles() {
    thread_ = std::jthread([this](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        // Only this thread writes `most_`, so a separate load and store lose nothing. A peak
        // shorter than the pause of 1 ms may go unseen.
        most_ = std::max(most_.load(), now());
        std::this_thread::sleep_for(1ms);
      }
    });
  }

  static int now() {
    // The listing holds a descriptor itself and counts it. That is so in every reading, and
    // cancels out when two are subtracted.
    const std::filesystem::directory_iterator files("/proc/self/fd");
    return static_cast<int>(std::distance(begin(files), end(files)));
  }

  int most() const { return most_; }

 private:
  std::atomic<int> most_ = 0;
  // Declared after `most_`, so it is destroyed first: its destructor asks the thread to stop and
  // joins it while the counter still exists.
  std::jthread thread_;
};

TEST(FindingUnits, AFloodOfAnswersToTheGreetingHidesNoUnitAndHoldsNoFileForEach) {
  test::Lan lan("10.77.0.1/16");
  const Unit unit = start_unit(lan.add_host("10.77.0.50/16"), "10.77.0.50", false);
  // Others of the network answer for 20,000 addresses beyond the blocks that the sweeps look at,
  // and for the unit last of all, when the greeting has long been taken up.
  std::vector<std::uint32_t> senders;
  for (std::uint32_t i = 0; i < 20'000; ++i) {
    senders.push_back(0x0A4D1000 + i);  // From 10.77.16.0 on.
  }
  senders.push_back(0x0A4D0032);
  auto flood = lan.add_host("10.77.0.66/16").run([&] {
    return std::make_unique<test::GreetingFlood>(senders);
  });

  SessionTimings timings = test_timings();
  timings.search.hello = {.round = 3s, .second_greeting = 60ms, .after_answer = 3s};
  Session session(timings);
  // Read once the runtime and the flood exist, so that their descriptors belong to the baseline
  // and only those of the search count.
  const int files_before = MostOpenFiles::now();
  const MostOpenFiles files;
  test::reset_heap_peak();
  const std::size_t heap_before = test::heap_in_use();
  session.start();
  EXPECT_EQ(session.reach(SessionPhase::connected).device, unit.address);
  ASSERT_TRUE(eventually([&] { return flood->done(); }));
  EXPECT_EQ(flood->sent(), 20'001);
  // Just 128 of the 20,001 answers are taken up. The unit's own, sent last, isn't among them, so
  // it is the sweep that finds the unit.
  EXPECT_THAT(session.log(), Contains("[corvani_lib::helix::discovery][INFO] 128 unit(s) answered "
                                      "Hello; 0 confirmed."));
  // A confirmation, like a probe of the sweeps, holds one connection at a time, and 128 of them
  // run at once; the search's own socket, its clients and the simulated unit hold a few more.
  EXPECT_LT(files.most() - files_before, 128 + 64);
  // Nor does the heap grow with the answers: the whole search takes some 0.7 MiB, where each answer
  // kept and confirmed took more than a KiB of its own.
  EXPECT_LT(test::heap_peak_since_reset() - heap_before, 2 * 1024 * 1024U);
}

TEST(FindingUnits, WithoutANetworkTheSearchSaysThatItIsOffline) {
  Session session;
  session.start();
  const SessionSnapshot not_found = session.reach(SessionPhase::not_found);
  EXPECT_EQ(not_found.hint, SearchHint::offline);
  EXPECT_TRUE(not_found.retry_at);
  EXPECT_THAT(session.log(),
              Contains("[corvani_lib::helix::session][INFO] Searching 0 addresses on []."));
  EXPECT_THAT(session.log(), Contains("[corvani_lib::helix::session][INFO] Search found 0 Helix "
                                      "unit(s). Hint: Some(Offline)."));
}

std::vector<std::uint64_t> retry_times(const std::vector<SessionSnapshot>& published) {
  std::vector<std::uint64_t> times;
  for (const SessionSnapshot& snapshot : published) {
    if (snapshot.phase == SessionPhase::not_found) {
      // Every snapshot in this phase must say when the next search comes; `value` throws if one
      // doesn't.
      times.push_back(snapshot.retry_at.value());
    }
  }
  return times;
}

TEST(Session, SearchesThatFindNothingWaitLongerEachTimeUpToTheLastPause) {
  SessionTimings timings = test_timings();
  timings.retry_delays = {1ms, 1ms, 1h};
  Session session(timings);
  session.start();
  ASSERT_TRUE(eventually([&] { return retry_times(session.published()).size() == 3; }));
  const auto times = retry_times(session.published());
  // The times are in milliseconds, and each is the moment of the snapshot plus its pause. The
  // first two pauses are 1 ms, so these times lie close together, while the third pause puts its
  // time about an hour later. The test only reads that time and never waits for it.
  EXPECT_LT(times[1] - times[0], 60'000U);
  EXPECT_GT(times[2] - times[1], 59 * 60'000U);

  // Past the end of the list, its last pause repeats.
  SessionTimings short_only = test_timings();
  short_only.retry_delays = {1ms};
  Session again(short_only);
  again.start();
  EXPECT_TRUE(eventually([&] { return retry_times(again.published()).size() >= 4; }));
}

int udp_sockets() {
  // The table covers the IPv4 sockets of the whole network namespace, not just those of the
  // search. If it can't be read the result is -1, which doesn't pass for 0.
  std::ifstream table("/proc/self/net/udp");
  int lines = 0;
  for (std::string line; std::getline(table, line);) {
    ++lines;
  }
  return lines - 1;  // The heading.
}

TEST(FindingUnits, ACommandEndsTheSearchAtOnceWithEverythingItHadOpen) {
  test::Lan lan("10.77.0.1/16");
  SessionTimings timings = test_timings();
  timings.search.near_connect = 1h;  // The sweep would wait for the network for ever.
  timings.poll_focused = 1h;         // No poll connects meanwhile.
  sim::Unit chosen({.address = "127.0.0.1", .greeting_port = 0});
  ASSERT_TRUE(chosen.start());
  Session session(timings);
  session.start();
  // The command must come while the sweep has connections under way, or the zero counts below
  // would prove nothing.
  ASSERT_TRUE(eventually([&] { return session.shared().current_snapshot().scan.has_value(); }));
  ASSERT_TRUE(eventually([] { return test::connecting_sockets() > 0; }));

  const DeviceAddr address{"127.0.0.1", chosen.port()};
  session.shared().request_connect({address, UnitStatus{.raw = JsonObject()}});
  ASSERT_TRUE(eventually([&] { return session.shared().current_snapshot().device == address; }));
  // Checked without waiting: by the time the new device is published, the search must have closed
  // its sockets already.
  EXPECT_EQ(test::connecting_sockets(), 0);
  EXPECT_EQ(udp_sockets(), 0);
}

// Gives 0 for a file that doesn't exist. A file replaced by a new one of the same name shows
// another inode even if its contents are equal.
ino_t inode_of(const Path& file) {
  struct stat status{};
  return stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(Session, ARememberedUnitThatAnswersIsTakenWithoutASearch) {
  test::Lan lan("10.77.1.1/24");
  const Unit unit = start_unit(lan.add_host("10.77.1.50/24"), "10.77.1.50");
  Session session;
  session.store().save(unit.address);
  const ino_t remembered = inode_of(session.store().file());
  session.start();
  EXPECT_EQ(session.reach(SessionPhase::connected).device, unit.address);
  EXPECT_THAT(session.log(), Not(Contains(HasSubstr("Searching"))));
  EXPECT_EQ(inode_of(session.store().file()), remembered);

  // The unit says the same at every poll, and that is published once.
  ASSERT_TRUE(unit.sim->wait_for([](const auto& requests) { return requests.size() >= 4; }));
  const auto published = session.published();
  EXPECT_EQ(std::ranges::count(published, SessionPhase::connected, &SessionSnapshot::phase), 1);
  unit.sim->change([](sim::State& state) { state.own.volume = 7; });
  ASSERT_TRUE(eventually([&] { return session.published().back().status->volume == 7; }));
}

TEST(Session, AUnitThatFallsSilentIsLostAfterThreePollsAndFoundAgain) {
  test::Lan lan("10.77.1.1/24");
  const Unit unit = start_unit(lan.add_host("10.77.1.50/24"), "10.77.1.50");
  Session session;
  session.start();
  const SessionSnapshot connected = session.reach(SessionPhase::connected);

  // Three silent answers are just enough to lose the unit. They also use up the fault, so the next
  // request is answered and the unit can be found again.
  unit.sim->add_fault(sim::Fault::silent().only("getStatus").times(3));
  const SessionSnapshot reconnecting = session.reach(SessionPhase::reconnecting);
  EXPECT_EQ(reconnecting.device, unit.address);
  // While the session looks for the unit, it still shows the last known status.
  EXPECT_EQ(reconnecting.status, connected.status);
  EXPECT_EQ(session.reach(SessionPhase::connected).device, unit.address);
  const std::string session_log = "[corvani_lib::helix::session][WARN] ";
  EXPECT_THAT(
      session.log(),
      testing::IsSupersetOf({
          session_log + "Status request 1 of 3 failed: The Vevidoz took too long to answer.",
          session_log + "Status request 2 of 3 failed: The Vevidoz took too long to answer.",
          session_log + "Status request 3 of 3 failed: The Vevidoz took too long to answer.",
          session_log + "Lost the Helix at 10.77.1.50. Looking for it again.",
      }));
}

TEST(Session, AGoodPollBetweenFailuresKeepsTheUnit) {
  test::Lan lan("10.77.1.1/24");
  const Unit unit = start_unit(lan.add_host("10.77.1.50/24"), "10.77.1.50");
  Session session;
  session.start();
  session.reach(SessionPhase::connected);
  for (int round = 0; round < 2; ++round) {
    const int before = count_requests(*unit.sim, "getStatus");
    unit.sim->add_fault(sim::Fault::silent().only("getStatus").times(2));
    // Two requests fail and the third is answered, which must set the count of failures back.
    // Without that, the four failures of both rounds would add up to a loss.
    ASSERT_TRUE(eventually([&] { return count_requests(*unit.sim, "getStatus") >= before + 3; }));
  }
  EXPECT_FALSE(std::ranges::any_of(session.published(), [](const SessionSnapshot& snapshot) {
    return snapshot.phase == SessionPhase::reconnecting;
  }));
  EXPECT_THAT(session.log(), Not(Contains(HasSubstr("Status request 3 of 3"))));
}

TEST(Session, AUnitThatComesBackAtANewAddressIsFoundThereAndRemembered) {
  test::Lan lan("10.77.1.1/24");
  test::Lan::Host& host = lan.add_host("10.77.1.50/24");
  Unit unit = start_unit(host, "10.77.1.50");
  Session session;
  session.start();
  session.reach(SessionPhase::connected);

  unit.sim->stop();
  host.move_to("10.77.1.60/24");
  ASSERT_TRUE(unit.sim->start("10.77.1.60", kDefaultUnitPort));
  // The phase may have passed by now, but `reach` finds it among the published snapshots.
  session.reach(SessionPhase::reconnecting);
  const DeviceAddr moved{"10.77.1.60", kDefaultUnitPort};
  ASSERT_TRUE(eventually([&] { return session.shared().current_snapshot().device == moved; }));
  EXPECT_EQ(session.shared().current_snapshot().phase, SessionPhase::connected);
  EXPECT_EQ(session.store().load(), moved);
}

TEST(Session, WhileNothingIsFoundTheKnownAddressesAreTriedAgain) {
  test::Lan lan("10.77.1.1/24");
  test::Lan::Host& host = lan.add_host("10.77.1.50/24");
  Session session;
  const DeviceAddr remembered{"10.77.1.50", kDefaultUnitPort};
  session.store().save(remembered);
  session.start();
  session.reach(SessionPhase::not_found);

  // This unit ignores the greeting, and a sweep might find it too. The log line below tells that
  // it was the known address that brought it back.
  const Unit unit = start_unit(host, "10.77.1.50", false);
  EXPECT_EQ(session.reach(SessionPhase::connected).device, remembered);
  EXPECT_THAT(session.log(),
              Contains("[corvani_lib::helix::session][INFO] 10.77.1.50 is answering again."));
}

// Counts lines, not occurrences: a line that holds the part twice adds one.
std::size_t count_lines(const std::vector<std::string>& log, std::string_view part) {
  return static_cast<std::size_t>(std::ranges::count_if(
      log, [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

TEST(Session, ARescanWhileConnectedSearchesTheNetworkAndNotTheUnitItHas) {
  test::Lan lan("10.77.1.1/24");
  const Unit unit = start_unit(lan.add_host("10.77.1.50/24"), "10.77.1.50");
  Session session;
  session.store().save(unit.address);
  session.start();
  session.reach(SessionPhase::connected);
  EXPECT_EQ(count_lines(session.log(), "Searching"), 0U);

  // The saved address led to the first connection without any search. A rescan has to pass over
  // that shortcut, and it logs a second connection even though the same unit is found.
  session.shared().request_rescan();
  ASSERT_TRUE(eventually([&] { return count_lines(session.log(), "Searching") == 1; }));
  EXPECT_EQ(session.reach(SessionPhase::connected).device, unit.address);
  EXPECT_EQ(count_lines(session.log(), "Connected to the Helix at 10.77.1.50."), 2U);
}

TEST(Session, ARescanWhileNothingIsFoundTriesTheKnownAddressesFirst) {
  Session session;
  session.store().save({"10.77.1.50", kDefaultUnitPort});
  session.start();
  session.reach(SessionPhase::not_found);
  const std::string_view known = "No Vevidoz at the remembered address 10.77.1.50.";
  EXPECT_EQ(count_lines(session.log(), known), 1U);

  // A second line about the remembered address shows that it was tried again, and `reach` then
  // waits for a new snapshot, not the one it gave before.
  session.shared().request_rescan();
  ASSERT_TRUE(eventually([&] { return count_lines(session.log(), known) == 2; }));
  EXPECT_EQ(session.reach(SessionPhase::not_found).hint, SearchHint::offline);
}

TEST(Session, AWakeUpBringsAPollWithoutWaitingForThePause) {
  test::Lan lan("10.77.1.1/24");
  const Unit unit = start_unit(lan.add_host("10.77.1.50/24"), "10.77.1.50");
  SessionTimings timings = test_timings();
  // With both pauses at an hour, no poll comes by itself, so the one extra request must be due to
  // the wake-up.
  timings.poll_focused = 1h;
  timings.poll_unfocused = 1h;
  Session session(timings);
  session.start();
  session.reach(SessionPhase::connected);
  const int before = count_requests(*unit.sim, "getStatus");
  session.shared().wake().notify_one();
  EXPECT_TRUE(eventually([&] { return count_requests(*unit.sim, "getStatus") == before + 1; }));
}

TEST(Session, WithoutTheFocusTheUnitIsPolledAtItsOwnPace) {
  test::Lan lan("10.77.1.1/24");
  const Unit unit = start_unit(lan.add_host("10.77.1.50/24"), "10.77.1.50");
  SessionTimings timings = test_timings();
  // Only the pause for a focused session is an hour. Two more polls can come in time only if the
  // session follows the other, short one.
  timings.poll_focused = 1h;
  Session session(timings);
  session.start(std::nullopt, false);
  session.reach(SessionPhase::connected);
  const int before = count_requests(*unit.sim, "getStatus");
  EXPECT_TRUE(eventually([&] { return count_requests(*unit.sim, "getStatus") >= before + 2; }));
}

}  // namespace
}  // namespace corvani::helix
