/*
 * Checks browsing the unit's USB drives and importing folders from them. A path passes through
 * three stages: it must lie on a drive, the unit must be of the B-series, and only then is it
 * escaped and sent. The tests compare the answers with the requests that the simulated unit
 * received. The last test covers lost replies, where a listing is repeated and an import is not.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "commands/unit_fixture.h"

namespace corvani::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

std::string path_call(std::string_view path) { return write_json(json_object({{"path", path}})); }

std::string not_on_the_drive(std::string_view path) {
  // The path goes into the JSON text as it is, so this helper suits only paths without quotes or
  // backslashes.
  return fmt::format(
      R"(failure:{{"code":"invalid","message":"\"{}\" is not a path on the USB drive."}})", path);
}

// A second drive, in the other port, with a folder whose name is a command word of the units.
sim::FileNode second_drive() {
  return {.name = "usbc",
          .folder = true,
          .children = {{.name = "Live status",
                        .folder = true,
                        .children = {{.name = "Encore.flac", .size = 10}}}}};
}

using Usb = UnitCommandsTest;

TEST_F(Usb, AFolderIsListedAsTheUnitNamesItsEntries) {
  connect({.family = sim::Family::b3});
  EXPECT_EQ(answer_to(PageCall("vevidoz_usb_folder", path_call("/usba/"))),
            R"([{"name":"Wenna Calloway","folder":true},{"name":"readme.txt","folder":false}])");
  EXPECT_EQ(answer_to(PageCall("vevidoz_usb_folder", path_call("/usba/Wenna Calloway"))),
            R"([{"name":"Harbour Songs","folder":true}])");
  // A drive with nothing to list gives an empty list, not a failure.
  EXPECT_EQ(answer_to(PageCall("vevidoz_usb_folder", path_call("/usbc"))), "[]");
  // The closing slash of "/usba/" is gone from the request and spaces are escaped. These requests
  // carry no time stamp, unlike those for the status.
  EXPECT_THAT(targets(), ElementsAre("/b2cgi.fcgi?listDir&path=/usba",
                                     "/b2cgi.fcgi?listDir&path=/usba/Wenna%20Calloway",
                                     "/b2cgi.fcgi?listDir&path=/usbc"));
  EXPECT_FALSE(woken());
}

TEST_F(Usb, AListingMustBeAList) {
  connect({.family = sim::Family::b3});
  // A closing slash marks a folder and is cut from the name, and so does type 2 in an object.
  // Entries left without a name, "/" and the empty one, are dropped, as is the number 7. An object
  // around the list fails the whole call.
  for (
      const auto& [reply, answer] : std::vector<std::pair<std::string, std::string>>{
          {"[]", "[]"},
          {R"(["Albums/", "/", {"name": ""}, {"name": "x", "type": 2}, 7])",
           R"([{"name":"Albums","folder":true},{"name":"x","folder":true}])"},
          {R"({"files": ["a"]})",
           R"(failure:{"code":"badReply","message":"The Vevidoz sent a reply Corvani couldn't read."})"},
      }) {
    unit().add_fault(sim::Fault::body(reply).only("listDir").times(1));
    EXPECT_EQ(answer_to(PageCall("vevidoz_usb_folder", path_call("/usba"))), answer) << reply;
  }
}

TEST_F(Usb, APathOffTheDrivesIsRefusedBeforeTheFamily) {
  connect({.family = sim::Family::b3});
  // "/usbax/" begins like "/usba" but is another name, and a ".." is refused wherever it leads.
  // The message shows the path with its closing slash already removed.
  for (const auto& [path, shown] : std::vector<std::pair<std::string, std::string>>{
           {"/usbb", "/usbb"}, {"/usba/../x", "/usba/../x"}, {"/usbax/", "/usbax"}}) {
    EXPECT_EQ(answer_to(PageCall("vevidoz_usb_folder", path_call(path))), not_on_the_drive(shown));
    EXPECT_EQ(answer_to(PageCall("vevidoz_usb_import", path_call(path))), not_on_the_drive(shown));
  }
  EXPECT_THAT(targets(), IsEmpty());
  EXPECT_EQ(answer_to(PageCall("vevidoz_usb_import", "{}")),
            R"(failure:"invalid args `path` for command `vevidoz_usb_import`: command )"
            R"(vevidoz_usb_import missing required key path")");
}

TEST_F(Usb, AHelixIsRefusedOnceThePathHasPassed) {
  connect();
  // Even on a Helix a bad path is reported as such; only a good one gets as far as the check of
  // the family.
  EXPECT_EQ(answer_to(PageCall("vevidoz_usb_folder", path_call("/usbb"))),
            not_on_the_drive("/usbb"));
  EXPECT_EQ(answer_to(PageCall("vevidoz_usb_import", path_call("/usba"))),
            R"(failure:{"code":"invalid","message":"The Helix doesn't do that."})");
  EXPECT_THAT(targets(), IsEmpty());
}

TEST_F(Usb, AFolderOfEitherDriveIsImportedIntoTheLibrary) {
  connect({.family = sim::Family::b3});
  // Puts the second drive in before the first listing, so that its folder can be found and
  // imported.
  unit().change([](sim::State& state) { state.usb_c = second_drive(); });
  EXPECT_EQ(answer_to(PageCall("vevidoz_usb_folder", path_call("/usbc"))),
            R"([{"name":"Live status","folder":true}])");
  EXPECT_EQ(
      answer_to(PageCall("vevidoz_usb_import", path_call("/usba/Wenna Calloway/Harbour Songs/"))),
      "null");
  // The folder's name contains "status", a command word of the units, so its first letter is sent
  // as %73 and the word doesn't appear in the request. The unit decodes it back, as the album's
  // title shows below.
  EXPECT_EQ(answer_to(PageCall("vevidoz_usb_import", path_call("/usbc/Live status"))), "null");
  EXPECT_THAT(targets(),
              ElementsAre("/b2cgi.fcgi?listDir&path=/usbc",
                          "/b2cgi.fcgi?USBImport&path=/usba/Wenna%20Calloway/Harbour%20Songs",
                          "/b2cgi.fcgi?USBImport&path=/usbc/Live%20%73tatus"));
  // The answer "null" means that the import was accepted; the copying is still going on.
  EXPECT_THAT(unit().state().background(), testing::StartsWith("Importing"));
  EXPECT_FALSE(woken());

  // Moves the simulated clock on instead of waiting, which lets both imports finish.
  unit().advance(10s);
  EXPECT_EQ(unit().state().background(), "Idle");
  std::vector<std::string> albums;
  for (const auto& album : unit().state().library.albums) {
    albums.push_back(album.title);
  }
  // The library has albums of its own as well, so the imported ones need only be among them.
  EXPECT_THAT(albums, testing::IsSupersetOf({"Harbour Songs", "Live status"}));
}

// An import whose answer was lost may be under way; a listing may be asked for again.
TEST_F(Usb, ALostImportIsNotSentAgainButALostListingIs) {
  connect({.family = sim::Family::b3});
  // The two cuts are used up in order. The first hits the import, which fails at once; the second
  // hits the listing's first attempt, and its repeat succeeds. That makes three requests, one
  // import and two listings.
  unit().add_fault(sim::Fault::cut().times(2));
  EXPECT_EQ(answer_to(PageCall("vevidoz_usb_import", path_call("/usba"))),
            R"(failure:{"code":"unreachable","message":"The Vevidoz did not answer."})");
  EXPECT_THAT(answer_to(PageCall("vevidoz_usb_folder", path_call("/usba"))),
              testing::StartsWith("[{"));
  EXPECT_THAT(targets(),
              ElementsAre("/b2cgi.fcgi?USBImport&path=/usba", "/b2cgi.fcgi?listDir&path=/usba",
                          "/b2cgi.fcgi?listDir&path=/usba"));
}

}  // namespace
}  // namespace corvani::test
