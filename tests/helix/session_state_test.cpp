/*
 * Drives the state shared by a session and its task directly through its setters, then looks at
 * the current snapshot, at the snapshots handed to the listener, or at what comes out of the
 * command channel. The Session fixture builds the task around a store in a temporary folder and
 * appends each published snapshot to a vector, so a test can count publications as well as read
 * them. Commands enter through the shared part and leave through the task's receiver, which one
 * test destroys to stand for a task that has ended.
 */
#include <new>

#include <boost/json/memory_resource.hpp>
#include <gmock/gmock.h>

#include "base/json.h"
#include "helix/session/shared.h"
#include "support/tasks.h"
#include "support/temp_folder.h"

namespace corvani::helix {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The session's state with a store in a folder of its own, noting what is published.
struct Session {
  // The listener captures `this`, so a Session has to stay where it was built; after a move it
  // would still write to the old object's vector.
  explicit Session(SessionTimings timings = session_timing_defaults(),
                   std::optional<DeviceAddr> env_address = std::nullopt)
      : task(SessionShared::create({
            .timings = std::move(timings),
            .env_address = std::move(env_address),
            .store = DeviceStore(folder / "device.json"),
            .listener = [this](const SessionSnapshot& snapshot) { published.push_back(snapshot); },
        })) {}

  SessionShared& shared() { return *task.shared; }

  // The order matters: the constructor takes the store's path from `folder`, which must exist by
  // then, and `published` must outlive the task whose listener appends to it.
  test::TempFolder folder;
  std::vector<SessionSnapshot> published;
  SessionTask task;
};

// Two calls with the same track give equal statuses, which the tests of repeated statuses rely on.
UnitStatus playing(std::string track) {
  return {.playing = true, .track = std::move(track), .raw = JsonObject()};
}

const DeviceAddr kUnit{"10.0.0.2", 80};

TEST(SessionState, StartsOutSearchingWithNothingElse) {
  Session session;
  // Comparing the text also fixes the order of the keys and that an empty field is written as
  // null, not left out.
  EXPECT_EQ(write_json(to_json(session.shared().current_snapshot())),
            R"({"phase":"searching","device":null,"status":null,"candidates":[],"scan":null,)"
            R"("hint":null,"retryAt":null})");
}

TEST(SessionState, PublishesOnlyWhatChanged) {
  Session session;
  session.shared().set_connected(playing("Intro"), kUnit);
  session.shared().set_status(playing("Intro"));
  session.shared().set_status(playing("Intro"));
  session.shared().set_status(playing("Outro"));
  session.shared().set_status(playing("Outro"));
  // Five calls give two publications: the connection with Intro and the change to Outro. The
  // others repeat the current status. ASSERT stops here on a wrong size, before the indexing below
  // could run past the end.
  ASSERT_EQ(session.published.size(), 2U);
  EXPECT_EQ(session.published[0].phase, SessionPhase::connected);
  EXPECT_EQ(session.published[1].status->track, "Outro");
}

TEST(SessionState, EachPhaseKeepsOnlyItsOwnFields) {
  Session session;
  SessionShared& shared = session.shared();
  shared.set_connected(playing("Intro"), kUnit);
  shared.set_scan_progress(3, 9, {"10.0.0.0/24"});

  // True means looking again for a unit that was connected, so the device and its last status
  // stay, while the scan progress set above must not show.
  shared.set_searching(true);
  SessionSnapshot snapshot = shared.current_snapshot();
  EXPECT_EQ(snapshot.phase, SessionPhase::reconnecting);
  EXPECT_EQ(snapshot.device, kUnit);
  EXPECT_EQ(snapshot.status, playing("Intro"));
  EXPECT_EQ(snapshot.scan, std::nullopt);

  // Progress reported while reconnecting must not survive into the plain search that follows,
  // which equals a default snapshot.
  shared.set_scan_progress(1, 2, {"10.0.0.0/24"});
  shared.set_searching(false);
  EXPECT_EQ(shared.current_snapshot(), SessionSnapshot{});

  const std::vector<Candidate> two{{kUnit, playing("A")}, {{"10.0.0.3", 80}, playing("B")}};
  shared.set_choosing(two);
  // The fields not named here keep their defaults, so the equality also proves that no device,
  // status or scan is left over.
  EXPECT_EQ(shared.current_snapshot(),
            (SessionSnapshot{.phase = SessionPhase::choosing, .candidates = two}));

  shared.set_not_found(SearchHint::offline, 1234);
  EXPECT_EQ(write_json(to_json(shared.current_snapshot())),
            R"({"phase":"notFound","device":null,"status":null,"candidates":[],"scan":null,)"
            R"("hint":"offline","retryAt":1234})");
}

TEST(SessionState, CommandsReachTheLastUnitWhileTheSessionLooksForIt) {
  Session session;
  SessionShared& shared = session.shared();
  EXPECT_EQ(shared.current_unit(), std::unexpected(CommandError::NotConnected{}));
  shared.set_connected(playing("Intro"), kUnit);
  EXPECT_EQ(shared.current_unit(), kUnit);
  shared.set_searching(true);
  EXPECT_EQ(shared.current_unit(), kUnit);
  // Each of these leaves the unit in its own way. The loop connects again before each one, so that
  // every case starts with a unit to lose.
  for (const auto& leave : std::vector<std::function<void()>>{
           [&] { shared.set_searching(false); },
           [&] { shared.set_choosing({{kUnit, playing("A")}, {kUnit, playing("B")}}); },
           [&] { shared.set_not_found(std::nullopt, 1); },
       }) {
    shared.set_connected(playing("Intro"), kUnit);
    leave();
    EXPECT_EQ(shared.current_unit(), std::unexpected(CommandError::NotConnected{}));
  }
}

TEST(SessionState, KnowsEachAddressOnceInTheOrderToTryThem) {
  const DeviceAddr named{"kitchen-helix", 80};
  const DeviceAddr remembered{"10.0.0.9", 8080};
  {
    Session session;
    EXPECT_THAT(session.shared().candidate_addresses(), IsEmpty());
  }
  {
    // The same address comes from the environment and from the store, and must be listed once.
    Session session(session_timing_defaults(), remembered);
    session.shared().config().store.save(remembered);
    EXPECT_THAT(session.shared().candidate_addresses(), ElementsAre(remembered));
  }
  {
    Session session(session_timing_defaults(), named);
    session.shared().config().store.save(remembered);
    session.shared().set_connected(playing("Intro"), kUnit);
    // The environment's address comes first, then the unit last connected, then the stored one.
    // The stored address is still there, so set_connected alone doesn't replace it.
    EXPECT_THAT(session.shared().candidate_addresses(), ElementsAre(named, kUnit, remembered));
  }
}

TEST(SessionState, ScanProgressKeepsItsFirstAndLastStepsAndThrottlesTheRest) {
  // The loop below makes 1001 reports, 0 to 1000. With an hour's throttle just the first and the
  // last get through; with none, each one does.
  for (const auto& [throttle, published] : std::vector<std::pair<Duration, std::size_t>>{
           {1h, 2},
           {0ms, 1001},
       }) {
    SessionTimings timings = session_timing_defaults();
    timings.progress_throttle = throttle;
    Session session(timings);
    const auto report = on_scan_progress(session.task.shared, {"10.0.0.0/24"});
    for (std::uint64_t scanned = 0; scanned <= 1000; ++scanned) {
      report(scanned, 1000);
    }
    EXPECT_EQ(session.published.size(), published);
    EXPECT_EQ(session.published.back().scan, (ScanProgress{1000, 1000, {"10.0.0.0/24"}}));
  }
}

// Counts the blocks that it has handed out and not had back, to tell whether a value built on it
// is still held somewhere.
class CountingResource final : public boost::json::memory_resource {
 public:
  int held() const { return held_; }

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    ++held_;
    // Memory from the aligned form of new must go back through the aligned form of delete with the
    // same alignment.
    return ::operator new(bytes, std::align_val_t(alignment));
  }
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
    --held_;
    ::operator delete(block, bytes, std::align_val_t(alignment));
  }
  // Equality is identity, because a block must return to the resource that counted it.
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  int held_ = 0;
};

TEST(SessionState, CommandsReachTheTaskAndAfterItHasEndedAreDropped) {
  // Declared before the session so that it outlives whatever the channel still holds, since those
  // values give their blocks back to it.
  CountingResource resource;
  // A candidate whose status the resource holds, so that it shows whether the channel kept it.
  const auto candidate = [&] {
    return Candidate{kUnit, UnitStatus{.track = "Intro",
                                       .raw = Json(JsonObject({{"track", "Intro"}}, &resource))}};
  };
  Session session;
  SessionShared& shared = session.shared();
  shared.request_connect(candidate());
  shared.request_rescan();
  // Shows that the waiting command does hold memory of the resource; without this the zeros below
  // would prove nothing.
  EXPECT_GT(resource.held(), 0);
  auto connect = test::run(session.task.commands.receive());
  ASSERT_TRUE(connect && connect->connect);
  EXPECT_EQ(connect->connect->device, kUnit);
  // A rescan is the default command, one with no candidate to connect to.
  EXPECT_EQ(test::run(session.task.commands.receive()), SessionCommand{});
  // The received command owns the candidate, so it has to go before the count can fall to zero.
  connect.reset();
  EXPECT_EQ(resource.held(), 0);

  {
    // Moving the receiver into this block destroys it at the closing brace, as happens when the
    // task ends.
    const CommandReceiver ended = std::move(session.task.commands);
  }
  shared.request_connect(candidate());
  shared.request_rescan();
  // A command sent to no receiver must be released at once, not kept in the channel.
  EXPECT_EQ(resource.held(), 0);
  EXPECT_THAT(session.published, IsEmpty());
}

}  // namespace
}  // namespace corvani::helix
