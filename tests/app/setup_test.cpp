/*
 * Runs the whole setup of the app against a fake shell, with its configuration in a temporary
 * folder. The cases look at what setup leaves in the shared state, at the tray and the page once a
 * simulated unit plays, and at how much exists after a failed step. The environment decides where
 * files go and which unit is looked for, so it must be set before setup_app is called.
 */
#include "app/setup.h"

#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>

#include "app/fake_shell.h"
#include "app/history/history.h"
#include "app/keep_in_tray.h"
#include "app/tray.h"
#include "app/updates/pending.h"
#include "app/updates/update_host.h"
#include "commands/save_places.h"
#include "helix/session/shared.h"
#include "sim/sim.h"
#include "support/tasks.h"
#include "support/temp_folder.h"

namespace corvani::app {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class Setup : public testing::Test {
 protected:
  // The environment belongs to the process, not to the test, so each test sets both variables
  // anew. Otherwise an address from an earlier test or the user's shell would point the session at
  // a unit.
  Setup() {
    setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
    unsetenv("HELIX_ADDRESS");
  }
  // The session goes on running after setup_app returns, so the runtime is shut down while the
  // shell and the state still exist.
  ~Setup() override { runtime_.shutdown(); }

  Path configuration() const { return folder_ / "com.dwensile.corvani"; }

  test::TempFolder folder_;
  test::FakeShell shell_;
  commands::SharedState state_;
  Runtime runtime_;
  AppContext app_{.shell = shell_, .runtime = runtime_, .state = state_};
};

TEST_F(Setup, FitsTheWindowPutsUpTheTrayAndSharesWhatTheCommandsUse) {
  test::FakeWindow& window = shell_.fake_window();
  window.outer = {2000, 1200};
  window.inner = {1984, 1161};
  ASSERT_TRUE(setup_app(app_));

  EXPECT_THAT(window.done(), ElementsAre("size 1904x1001", "move 0,0"));
  ASSERT_NE(shell_.tray(), nullptr);
  // The session runs meanwhile, and may already have said that it found no unit.
  EXPECT_EQ(shell_.tray()->first_tooltip(), "Corvani");
  EXPECT_EQ(shell_.tray()->menu(), tray_menu());

  const auto history = state_.find<History>();
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->file(), configuration() / "listening-log.jsonl");
  EXPECT_NE(state_.find<commands::SavePlaces>(), nullptr);
  ASSERT_NE(state_.find<KeepInTray>(), nullptr);
  EXPECT_TRUE(state_.find<KeepInTray>()->keep);
  ASSERT_NE(state_.find<helix::SessionShared>(), nullptr);
  EXPECT_EQ(state_.find<helix::SessionShared>()->config().store.file(),
            configuration() / "device.json");
  // The addresses are compared: the commands must get the shell's own dialogs.
  EXPECT_EQ(state_.find<shell::FileDialogs>().get(), &shell_.file_dialogs());
  EXPECT_NE(state_.find<UpdateHost>(), nullptr);
  ASSERT_NE(state_.find<PendingUpdate>(), nullptr);
  EXPECT_EQ(state_.find<PendingUpdate>()->get(), std::nullopt);

  // Both menu handlers hear every item, and each does its own.
  shell_.pick("help:privacy");
  shell_.pick("quit");
  EXPECT_THAT(shell_.opened(), ElementsAre("https://corvani.example/privacy"));
  EXPECT_THAT(shell_.exits(), ElementsAre(0));
}

TEST_F(Setup, StartsTheSessionWithTheUnitNamedInTheEnvironment) {
  sim::Unit unit({.greeting_port = 0});
  ASSERT_TRUE(unit.start());
  // The song is set before setup, so that the first connection already finds it playing.
  unit.change([](sim::State& state) {
    state.own = {.source = sim::Source::cd,
                 .playing = true,
                 .queue = {{.id = 1, .title = "Song", .artist = "Band", .seconds = 200}}};
  });
  setenv("HELIX_ADDRESS", fmt::format("http://{}:{}/", unit.address(), unit.port()).c_str(), 1);
  ASSERT_TRUE(setup_app(app_));

  // The page hears of a change last.
  ASSERT_TRUE(test::eventually([&] { return !shell_.events().empty(); }));
  EXPECT_EQ(shell_.tray()->texts().at("now"), "Song \u2014 Band");
  EXPECT_EQ(shell_.tray()->tooltip(), "Corvani\nSong \u2014 Band");
  // The session starts as searching, so the first change that the page hears of is the connection.
  EXPECT_THAT(
      shell_.events(),
      ElementsAre(testing::Field(
          &test::Event::payload,
          StartsWith(fmt::format(R"({{"phase":"connected","device":{{"host":"{}","port":{}}},)",
                                 unit.address(), unit.port())))));
  // The saved address has a wait of its own, since the page's event does not show that the file is
  // written.
  EXPECT_TRUE(
      test::eventually([&] { return std::filesystem::exists(configuration() / "device.json"); }));
  EXPECT_THAT(read_history(configuration() / "listening-log.jsonl", 10),
              ElementsAre(testing::Field(&Play::track, "Song")));
}

TEST_F(Setup, AStepThatFailsEndsSetupThere) {
  shell_.tray_failure = "There is no tray here.";
  EXPECT_EQ(setup_app(app_), std::unexpected(std::string("There is no tray here.")));
  // The missing history shows that the tray's failure stopped setup before that step.
  EXPECT_EQ(state_.find<History>(), nullptr);

  shell_.tray_failure.reset();
  // With neither variable set there is no folder to derive the configuration from, so this time
  // setup fails after the tray.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  const auto set_up = setup_app(app_);
  ASSERT_FALSE(set_up);
  EXPECT_THAT(set_up.error(), HasSubstr("No such file or directory"));
  EXPECT_EQ(state_.find<History>(), nullptr);
  EXPECT_EQ(state_.find<helix::SessionShared>(), nullptr);
}

TEST(HelixAddress, NamesAUnitOnlyWhenItReadsAsOne) {
  struct Case {
    std::optional<std::string> variable;
    std::optional<helix::DeviceAddr> address;
  };
  // A bare host equals an address with the default port. An empty value, an empty part between
  // dots, port 0 and a byte that is not UTF-8 each give no unit rather than an error.
  for (const auto& [variable, address] : std::vector<Case>{
           {"192.168.1.50", helix::DeviceAddr{"192.168.1.50"}},
           {"kitchen-helix:8080", helix::DeviceAddr{"kitchen-helix", 8080}},
           {"", std::nullopt},
           {"a..b", std::nullopt},
           {"192.168.1.50:0", std::nullopt},
           {"caf\xff", std::nullopt},
           {std::nullopt, std::nullopt},
       }) {
    // setenv needs a string, so the unset case takes its own branch, which also clears the
    // previous row's value.
    if (variable) {
      setenv("HELIX_ADDRESS", variable->c_str(), 1);
    } else {
      unsetenv("HELIX_ADDRESS");
    }
    EXPECT_EQ(helix_address_from_environment(), address) << variable.value_or("(unset)");
  }
}

}  // namespace
}  // namespace corvani::app
