/*
 * Checks what the request senders put on the wire, what they make of the replies, when they refuse
 * and when they repeat a request. Each test talks to a simulated unit that records the targets it
 * was asked for and can be given faults in place of its own replies. A unit of the b3 family is
 * usable only after `remember_cgi` has stored its CGI name in the client. The tables hold senders
 * of different result types, which `sender` and `ignoring_value` bring down to one type.
 */
#include "helix/client/senders.h"

#include <functional>

#include <gmock/gmock.h>

#include "helix/client/family.h"
#include "sim_unit.h"
#include "support/tasks.h"

namespace corvani::helix {
namespace {

using corvani::test::address_of;
using corvani::test::run;
using corvani::test::started_unit;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::SizeIs;

constexpr std::string_view kTime = "&time=[0-9]+";

std::string ms(std::string pattern) {
  // Keeps the regular expression readable: "~" stands for the time parameter.
  for (auto at = pattern.find('~'); at != std::string::npos; at = pattern.find('~')) {
    // The inserted text has no "~" of its own, so each pass removes one and the search from the
    // start comes to an end.
    pattern.replace(at, 1, kTime);
  }
  return pattern;
}

// Runs a sender and keeps whether it failed, so that senders of any result share a table.
using Sender = std::function<Task<UnitResult<void>>(UnitClient&, DeviceAddr)>;

// Takes the task by value so that the coroutine's own frame keeps it alive while it waits. An
// error is passed on unchanged; a value is dropped.
template <class T>
Task<UnitResult<void>> ignoring_value(Task<UnitResult<T>> task) {
  auto result = co_await std::move(task);
  if (!result) {
    co_return std::unexpected(result.error());
  }
  co_return UnitResult<void>();
}

// `make` is copied into the lambda, since the table keeps the sender long after this call has
// returned. Its parameters are `auto` so that each row can return a task of its own type.
Sender sender(auto make) {
  return [make](UnitClient& client, DeviceAddr address) {
    return ignoring_value(make(client, std::move(address)));
  };
}

TEST(Senders, SendEachRequestInTheFormOfItsFamily) {
  struct Case {
    sim::Family family;
    Sender send;
    std::string target;
  };
  // A repeated request would add a second target, and each row expects exactly one.
  const auto never = RetryPolicy::never;
  for (const auto& [family, send, target] : std::vector<Case>{
           {sim::Family::b3, sender([=](auto& client, auto address) {
              return send_cgi_command(client, address, "listplaylists", never);
            }),
            ms(R"(/b2cgi\.fcgi\?listplaylists~)")},
           {sim::Family::b3, sender([=](auto& client, auto address) {
              return send_cgi_command_slow(client, address, "vTunerTop", never);
            }),
            ms(R"(/b2cgi\.fcgi\?vTunerTop~)")},
           {sim::Family::b3, sender([=](auto& client, auto address) {
              // The slashes of the path stay while the space is escaped. The word "status" inside
              // a value goes out as `%73tatus`, and this request carries no time parameter.
              return send_cgi_path(client, address, "listDir", "/usba/My Music/status", never);
            }),
            R"(/b2cgi\.fcgi\?listDir&path=/usba/My%20Music/%73tatus)"},
           {sim::Family::b3, sender([](auto& client, auto address) {
              return send_cgi_named(client, address, "newPlaylist", "Rock & Roll");
            }),
            ms(R"(/b2cgi\.fcgi\?newPlaylist~&name=Rock%20%26%20Roll)")},
           {sim::Family::b3, sender([](auto& client, auto address) {
              // The text loses its outer spaces, and the "search" inside "research" is broken up
              // as `re%73earch`. A count of 0 is raised to 1.
              return search_library(client, address, SearchKind::tracks, "  research me ", 5, 0);
            }),
            ms(R"(/b2cgi\.fcgi\?search&artists=N&albums=N&tracks=Y&radio=N&video=N&offset=5)"
               R"(&count=1~&string=re%73earch%20me)")},
           {sim::Family::b3, sender([](auto& client, auto address) {
              // The count is capped as well, 5000 becoming 1000, and an empty text is still sent
              // as an empty parameter.
              return search_library(client, address, SearchKind::artists, "", 0, 5000);
            }),
            ms(R"(/b2cgi\.fcgi\?search&artists=Y&albums=N&tracks=N&radio=N&video=N&offset=0)"
               R"(&count=1000~&string=)")},
           {sim::Family::b3, sender([](auto& client, auto address) {
              // The zone is kept in the client by address and goes out as `sonos=3`. The next row
              // sets none and sends 0.
              client.zones.set(address, 3);
              return play_id(client, address, 2000001);
            }),
            ms(R"(/b2cgi\.fcgi\?playID&2000001&sonos=3~)")},
           {sim::Family::b3, sender([](auto& client, auto address) {
              return press_unit_key(client, address, KeyPress::next);
            }),
            ms(R"(/b2cgi\.fcgi\?next&sonos=0~)")},
           {sim::Family::helix, sender([](auto& client, auto address) {
              return press_unit_key(client, address, KeyPress::eject);
            }),
            R"(/Event\?key=eject)"},
           {sim::Family::helix, sender([](auto& client, auto address) {
              return fetch_generic_settings(client, address);
            }),
            "/getGenericSettings"},
           {sim::Family::helix, sender([=](auto& client, auto address) {
              // The path comes already escaped and must not be escaped again, or `%20` would turn
              // into `%2520`.
              return fetch_radio_list(client, address, "vTuner?dir=Jazz%20%26%20Blues", never);
            }),
            R"(/vTuner\?dir=Jazz%20%26%20Blues)"},
       }) {
    const auto unit = started_unit(family);
    UnitClient client;
    if (family != sim::Family::helix) {
      remember_cgi(client, address_of(*unit), "b2cgi.fcgi");
    }
    // The result doesn't matter here: the target is recorded even when the sender can't use the
    // simulated unit's reply.
    std::ignore = run(send(client, address_of(*unit)));
    EXPECT_THAT(unit->targets(), ElementsAre(MatchesRegex(target)));
  }
}

TEST(Senders, ReadTheRepliesThatTheyNeed) {
  const auto unit = started_unit(sim::Family::b3);
  const auto address = address_of(*unit);
  UnitClient client;
  remember_cgi(client, address, "b2cgi.fcgi");
  // A body fault stays in force for any number of requests, as the two calls after the first
  // `answer` show, so the old one has to go before the next is added.
  const auto answer = [&](std::string body) {
    unit->clear_faults();
    unit->add_fault(sim::Fault::body(std::move(body)));
  };
  const CommandError bad_reply = CommandError::BadReply{};

  // The entry without an id and a name is skipped and doesn't spoil the rest of the list.
  answer(R"({"result": true, "albums": [{"id": 1000001, "album": "Salt Roads"}, {"x": 1}]})");
  EXPECT_EQ(
      run(fetch_cgi_list(client, address, "listalbums")),
      (std::vector<LibraryItem>{{.id = 1000001, .kind = ItemKind::album, .name = "Salt Roads"}}));
  EXPECT_EQ(run(search_library(client, address, SearchKind::albums, "salt", 0, 10))->size(), 1U);
  answer(R"({"result": true})");
  EXPECT_EQ(run(fetch_cgi_list(client, address, "listalbums")), std::unexpected(bad_reply));

  // Both forms of an entry are read, objects and bare strings, and the HTML entity in a name is
  // decoded.
  answer(R"([{"type": "dir", "name": "Jazz &amp; Blues"}, "Radio Wren"])");
  const auto listing = run(fetch_cgi_radio_list(client, address, "vTunerTop", RetryPolicy::never));
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->at(0).name, "Jazz & Blues");
  EXPECT_EQ(listing->at(0).kind, RadioEntryKind::folder);
  EXPECT_EQ(listing->at(1).name, "Radio Wren");
  answer(R"({"entries": []})");
  EXPECT_EQ(run(fetch_cgi_radio_list(client, address, "vTunerTop", RetryPolicy::never)),
            std::unexpected(bad_reply));
  EXPECT_EQ(run(fetch_radio_list(client, address, "vTuner", RetryPolicy::never)),
            std::unexpected(bad_reply));

  answer(R"({"volume": {"label": "Volume", "value": 3}})");
  const auto settings = run(fetch_generic_settings(client, address));
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->contains("volume"));
  answer(R"([1, 2])");
  EXPECT_EQ(run(fetch_generic_settings(client, address)), std::unexpected(bad_reply));
  // A sender that returns no value doesn't read the body, so even this text counts as success.
  answer("not json");
  EXPECT_EQ(run(send_cgi_named(client, address, "renameID&1000001", "x")), UnitResult<void>());
}

TEST(Senders, RefuseARequestForTheWrongFamilyBeforeSendingAnything) {
  const auto unit = started_unit(sim::Family::helix);
  const auto address = address_of(*unit);
  UnitClient client;
  const auto refused = [](std::string message) {
    return std::unexpected<CommandError>(CommandError::Invalid{std::move(message)});
  };
  // The policy would allow a repeat, yet the refusal comes before the first request.
  EXPECT_EQ(run(send_cgi_command(client, address, "listplaylists", RetryPolicy::on_no_answer)),
            refused("The Helix doesn't do that."));
  EXPECT_EQ(run(search_library(client, address, SearchKind::albums, "a", 0, 10)),
            refused("The Helix doesn't do that."));
  EXPECT_EQ(run(play_id(client, address, 2000001)), refused("The Helix doesn't do that."));
  // What cannot be played is refused first, whatever the unit.
  EXPECT_EQ(run(play_id(client, address, 5000000)),
            refused("5000000 isn't something that can be played."));
  EXPECT_THAT(unit->targets(), IsEmpty());
}

TEST(Senders, SendAgainOnlyWhatMayNotHaveReachedTheUnit) {
  struct Case {
    Sender send;
    std::size_t sent;
  };
  for (const auto& [send, sent] : std::vector<Case>{
           {sender([](auto& client, auto address) { return play_id(client, address, 2000001); }),
            1},
           {sender([](auto& client, auto address) {
              return press_unit_key(client, address, KeyPress::play);
            }),
            1},
           {sender([](auto& client, auto address) {
              return send_cgi_named(client, address, "newPlaylist", "Mix");
            }),
            1},
           {sender([](auto& client, auto address) {
              return fetch_cgi_list(client, address, "listplaylists");
            }),
            2},
       }) {
    const auto unit = started_unit(sim::Family::b3);
    // The first request is cut off, and a second one would get a readable empty list. So a sender
    // that repeats ends in success after 2 requests, and one that doesn't ends in an error after
    // 1. Reading a list again does no harm, whereas a repeated `newPlaylist` could make two.
    unit->add_fault(sim::Fault::cut().times(1));
    unit->add_fault(sim::Fault::body("[]"));
    UnitClient client;
    remember_cgi(client, address_of(*unit), "b2cgi.fcgi");
    const auto result = run(send(client, address_of(*unit)));
    EXPECT_EQ(result.has_value(), sent == 2) << sent;
    EXPECT_THAT(unit->targets(), SizeIs(sent));
  }
}

}  // namespace
}  // namespace corvani::helix
