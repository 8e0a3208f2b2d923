#include "helix/device_store.h"

#include <gmock/gmock.h>

#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace corvani::helix {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(DeviceStore, RemembersTheUnitInAFileThatAPersonCanRead) {
  const test::TempFolder folder;
  const DeviceStore store(folder / "config/corvani/device.json");
  EXPECT_EQ(store.load(), std::nullopt);

  store.save({"192.168.1.50", 80});
  EXPECT_EQ(read_file(store.file()).value(),
            "{\n"
            "  \"device\": {\n"
            "    \"host\": \"192.168.1.50\",\n"
            "    \"port\": 80\n"
            "  }\n"
            "}");
  EXPECT_EQ(store.load(), (DeviceAddr{"192.168.1.50", 80}));

  store.save({"kitchen-helix", 8080});
  EXPECT_EQ(store.load(), (DeviceAddr{"kitchen-helix", 8080}));
  EXPECT_FALSE(std::filesystem::exists(folder / "config/corvani/device.json.tmp"));
}

TEST(DeviceStore, AFileWithoutAValidAddressRemembersNothing) {
  const test::TempFolder folder;
  const DeviceStore store(folder / "device.json");
  const std::optional<DeviceAddr> unit = DeviceAddr{"10.0.0.2", 81};
  for (
      const auto& [text, remembered] :
      std::vector<std::pair<std::string, std::optional<DeviceAddr>>>{
          {R"({"version": 2, "device": {"host": "10.0.0.2", "port": 81}})", unit},
          {R"({"device": ["10.0.0.2", 81]})", unit},
          {R"({"device": {"host": "10.0.0.2"}})", std::nullopt},
          {R"({"device": {"host": "10.0.0.2", "port": 70000}})", std::nullopt},
          {R"({"device": {"host": "10.0.0.2", "port": -1}})", std::nullopt},
          {R"({"device": {"host": 10, "port": 81}})", std::nullopt},
          {R"({"unit": {"host": "10.0.0.2", "port": 81}})", std::nullopt},
          {"{\"device\": {\"host\": \"10.0.0.\xff\", \"port\": 81}}", std::nullopt},
          {"not json", std::nullopt},
          {"", std::nullopt},
          // Keys that it does not know, even given twice, are passed over; of one that it reads
          // twice, the last stands.
          {R"({"note": 1, "device": {"host": "10.0.0.2", "port": 81, "x": {}, "x": []}, "note": 2})",
           unit},
          {R"({"device": {"host": "10.0.0.2", "port": 80, "port": 81}})", unit},
          {R"({"device": {"host": "10.0.0.9", "port": 80}, "device": {"host": "10.0.0.2", "port": 81}})",
           unit},
      }) {
    ASSERT_TRUE(write_file(store.file(), text));
    EXPECT_EQ(store.load(), remembered) << text;
  }
}

TEST(DeviceStore, AFolderThatCannotBeMadeCostsOneWarningAndNoFile) {
  const test::TempFolder folder;
  ASSERT_TRUE(write_file(folder / "config", "a file where the folder should be"));
  const DeviceStore store(folder / "config/device.json");
  const test::LogCapture log;
  store.save({"10.0.0.2", 80});
  EXPECT_THAT(log.lines(),
              ElementsAre(testing::StartsWith(
                  "[corvani_lib::store][WARN] Could not remember the Helix's address: ")));
  EXPECT_EQ(store.load(), std::nullopt);
}

TEST(DeviceStore, AFailedMoveLeavesNoTemporaryFile) {
  const test::TempFolder folder;
  // A folder where the file should be: the temporary file is written, and cannot be moved over it.
  std::filesystem::create_directories(folder / "device.json/inside");
  const DeviceStore store(folder / "device.json");
  const test::LogCapture log;
  store.save({"10.0.0.2", 80});
  EXPECT_THAT(log.lines(),
              ElementsAre(testing::StartsWith(
                  "[corvani_lib::store][WARN] Could not remember the Helix's address: ")));
  EXPECT_FALSE(std::filesystem::exists(folder / "device.json.tmp"));
  EXPECT_TRUE(std::filesystem::exists(folder / "device.json/inside"));
}

}  // namespace
}  // namespace corvani::helix
