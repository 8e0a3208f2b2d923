/*
 * Tests how a page's call is matched to a command by name, how its arguments are read from JSON
 * and how the result becomes an answer. The table pairs small functions with argument readers, so
 * that an answer shows what was read or which kind of result was returned. Commands marked
 * Runs::caller finish on the dispatching thread before dispatch returns, while those marked
 * Runs::task run on the fixture's runtime and answer later. The fixture keeps pointers to the
 * shared state it hands to the dispatcher, so tests can watch or steer a command from outside.
 */
#include "commands/dispatcher.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "base/async/event.h"
#include "base/async/sleep.h"
#include "commands/page_call.h"
#include "support/tasks.h"

namespace corvani::commands {
namespace {

using test::PageCall;
using test::shown;

// An enumeration that the dispatcher knows nothing about. It is read by the function below, which
// the table passes to arg(), and written by its own to_json.
enum class Colour { red, green };

// A value that is not a text gives an empty optional, which equals neither name, so it gets the
// same refusal as an unknown name. Case matters: "Green" is refused.
std::expected<Colour, std::string> colour_from_json(const Json& value) {
  const auto name = if_string(&value);
  if (name == "red") {
    return Colour::red;
  }
  if (name == "green") {
    return Colour::green;
  }
  // The dispatcher puts the argument and the command in front of this text, so it should read as
  // the end of a sentence.
  return std::unexpected("expected `red` or `green`");
}

// The dispatcher's templates find this through the type of its argument, so it has to stay in the
// same namespace as Colour.
Json to_json(Colour colour) { return boost::json::string(colour == Colour::red ? "red" : "green"); }

// Stands for a record that the page sends whole.
struct Order {
  std::string title;
  bool operator==(const Order&) const = default;
};

// Refuses a value that is not an object as well as a title that is missing or not a text. Other
// members are ignored, so a page may send more than is read here.
std::expected<Order, std::string> order_from_json(const Json& value) {
  const auto title = if_string(member(value, "title"));
  if (!title) {
    return std::unexpected("expected an object with a text `title`");
  }
  // Copied into a string of its own, so the order does not depend on the JSON of the call.
  return Order{std::string(*title)};
}

struct Sample {
  std::string name;
  std::optional<int> count;
  bool operator==(const Sample&) const = default;
};

// An empty count is written as null and its key is kept.
Json to_json(const Sample& sample) {
  return json_object({{"name", sample.name}, {"count", sample.count}});
}

// An error of the application's own, answered as it says.
struct Stalled {
  std::string version;
};

// Turns the error into what the page receives. A plain text error needs no such function, but a
// type of one's own does.
Json failure_json(const Stalled& stalled) {
  return boost::json::string(stalled.version + " stalled");
}

// Counts how often a command's function ran, which lets a test tell a refused call from one that
// ran and then failed.
struct Counter {
  std::atomic<int> runs = 0;
};

// Holds a task command half way. The command notes its thread and then waits for `opened`, which
// the test sets. The thread id is atomic because the runtime's thread writes it while the test's
// thread reads it.
struct Gate {
  Event opened;
  std::atomic<std::thread::id> ran_on;
  // Taken when the gate is made, so the gate must be created on the thread that later dispatches.
  std::thread::id test_thread = std::this_thread::get_id();
};

// Returns what it was given, so the answer shows one type being read from JSON and written back.
template <class T>
T same(T value) {
  return value;
}

std::string order_title(Order order) { return order.title; }

// The counter comes from the shared state and the two numbers from the call. The run is counted so
// that a refused call can be shown not to have got this far.
std::uint32_t count_pair(Counter& counter, std::uint32_t first, std::uint32_t second) {
  ++counter.runs;
  return first + second;
}

// Answers with the count that includes this run.
int count_run(Counter& counter) { return ++counter.runs; }

Sample sample() { return {"a b", std::nullopt}; }
// The length is given because the data holds a zero byte. Without it the string would stop after
// the first four bytes.
RawBytes picture() { return {std::string("\x89PNG\0\r\n", 7)}; }
void nothing() {}
helix::UnitResult<void> done() { return {}; }
helix::UnitResult<int> timed_out() { return std::unexpected(helix::CommandError::Timeout{}); }
std::expected<int, std::string> plain_failure() { return std::unexpected("It failed."); }
std::expected<int, Stalled> stalled() { return std::unexpected(Stalled{"1.2.0"}); }
// A success that tells the dispatcher to send no answer at all, as opposed to "null" for a command
// with nothing to say.
std::expected<NoAnswer, std::string> restarted() { return NoAnswer{}; }

// In the table twice, as "where" on the caller's thread and as "task_where" on the runtime, so the
// two answers show the difference.
std::string thread_of(Gate& gate) {
  return gate.test_thread == std::this_thread::get_id() ? "test's" : "another";
}

// The thread is noted before the wait, so a test can see that the task has started while the gate
// is still closed.
Task<std::string> behind_gate(Gate& gate) {
  gate.ran_on = std::this_thread::get_id();
  co_await gate.opened.wait();
  co_return "through";
}

// Waits for 0, 1 or 2 units depending on the number, so calls made together may finish in another
// order than they were started.
Task<std::uint32_t> after_a_while(std::uint32_t number) {
  co_await sleep_for(Duration(number % 3));
  co_return number;
}

// Fails from inside a task, to show that its error reaches the page in the same form as that of a
// caller command.
Task<helix::UnitResult<void>> refused_later() { co_return helix::invalid("Choose a zone."); }

// Built once, on first use, and shared by the tests. After the function, each entry lists one
// reader per parameter in the same order. The name given to arg is the key in the call's JSON, and
// the name given to shared appears in the message when that state is missing.
const CommandTable& test_table() {
  static const CommandTable table{
      command<Runs::caller>("text", same<std::string>, arg<std::string>("value")),
      command<Runs::caller>("flag", same<bool>, arg<bool>("value")),
      command<Runs::caller>("float", same<double>, arg<double>("value")),
      command<Runs::caller>("u8", same<std::uint8_t>, arg<std::uint8_t>("value")),
      command<Runs::caller>("u32", same<std::uint32_t>, arg<std::uint32_t>("value")),
      command<Runs::caller>("u64", same<std::uint64_t>, arg<std::uint64_t>("value")),
      command<Runs::caller>("limit", same<std::optional<std::uint64_t>>,
                            arg<std::optional<std::uint64_t>>("limit")),
      command<Runs::caller>("colour", same<Colour>, arg("colour", colour_from_json)),
      command<Runs::caller>("order", order_title, arg("order", order_from_json)),
      command<Runs::caller>("pair", count_pair, shared<Counter>("counter"),
                            arg<std::uint32_t>("first"), arg<std::uint32_t>("second")),
      command<Runs::caller>("count", count_run, shared<Counter>("counter")),
      command<Runs::caller>("sample", sample),
      command<Runs::caller>("picture", picture),
      command<Runs::caller>("nothing", nothing),
      command<Runs::caller>("done", done),
      command<Runs::caller>("timed_out", timed_out),
      command<Runs::caller>("plain_failure", plain_failure),
      command<Runs::caller>("stalled", stalled),
      command<Runs::caller>("restarted", restarted),
      command<Runs::caller>("where", thread_of, shared<Gate>("gate")),
      command<Runs::task>("gate", behind_gate, shared<Gate>("gate")),
      command<Runs::task>("later", after_a_while, arg<std::uint32_t>("number")),
      command<Runs::task>("refused_later", refused_later),
      command<Runs::task>("task_where", thread_of, shared<Gate>("gate")),
  };
  return table;
}

class Dispatcher : public testing::Test {
 protected:
  // Commands find these by type. The fixture keeps its own pointers to the same objects, so a test
  // sees the changes that a command makes.
  Dispatcher() {
    state_->put(counter_);
    state_->put(gate_);
  }

  // Reads `state_` anew for each call, so a test can replace it before dispatching. The result is
  // false when the table has no command of that name.
  bool dispatch(PageCall& call) {
    return dispatch_invoke(test_table(), {&runtime_, state_}, call.take());
  }

  // Dispatches on this thread and gives the answer.
  std::string answer_to(PageCall call) {
    EXPECT_TRUE(dispatch(call));
    const auto answer = call.answer();
    // Compares the number of answers with whether one came, so a command that answered twice would
    // be caught in the tests that use this helper.
    EXPECT_EQ(call.answers().size(), answer ? 1U : 0U);
    return shown(answer);
  }

  std::shared_ptr<Counter> counter_ = std::make_shared<Counter>();
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
  std::shared_ptr<SharedState> state_ = std::make_shared<SharedState>();
  Runtime runtime_;  // Last, so that no task outlives what it uses.
};

TEST_F(Dispatcher, LeavesANameOfNoCommandToTheShell) {
  // The name must match exactly: another case, a blank at either end, a shorter or longer name and
  // an empty one are all left alone. The call must then stay unanswered, so that the shell can
  // still answer it.
  for (const std::string name : {"Text", "text ", " text", "tex", "texts", "", "TEXT"}) {
    PageCall call(name, R"({"value": "a"})");
    EXPECT_FALSE(dispatch(call)) << name;
    EXPECT_THAT(call.answers(), testing::IsEmpty());
  }
}

struct ArgumentCase {
  std::string command;
  std::string arguments;
  std::string answer;
};

TEST_F(Dispatcher, ReadsEachArgumentTypeAndNamesWhatItRefused) {
  // The refusal is shown as a JSON string, so quotes within a reason must be written with their
  // backslashes.
  const auto refusal = [](std::string_view key, std::string_view command, std::string_view reason) {
    return fmt::format("failure:\"invalid args `{}` for command `{}`: {}\"", key, command, reason);
  };
  // Whole numbers are accepted for a float, and 2 comes back as 2.0, but a number with a fraction
  // part is refused for an integer, even 2.0. The limits are tried on both sides: 255 fits into
  // eight bits and 300 does not, and 4294967295 is the last value that fits into 32. A key may be
  // left out only where the type is optional, and "Value" does not count as "value". A list or an
  // object is named by its kind, other values are quoted as sent.
  for (const auto& [command, arguments, answer] : std::vector<ArgumentCase>{
           {"text", R"({"value": " a \"b\" "})", R"(" a \"b\" ")"},
           {"text", R"({"value": 5})", refusal("value", "text", "expected a text, found 5")},
           {"text", R"({"value": null})", refusal("value", "text", "expected a text, found null")},
           {"flag", R"({"value": false})", "false"},
           {"flag", R"({"value": "true"})",
            refusal("value", "flag", R"(expected true or false, found \"true\")")},
           {"float", R"({"value": 2})", "2.0"},
           {"float", R"({"value": -931.5})", "-931.5"},
           {"float", R"({"value": [2]})",
            refusal("value", "float", "expected a number, found a list")},
           {"u8", R"({"value": 255})", "255"},
           {"u8", R"({"value": 0})", "0"},
           {"u8", R"({"value": 300})",
            refusal("value", "u8", "expected an integer from 0 to 255, found 300")},
           {"u8", R"({"value": -1})",
            refusal("value", "u8", "expected an integer from 0 to 255, found -1")},
           {"u8", R"({"value": 2.5})",
            refusal("value", "u8", "expected an integer from 0 to 255, found 2.5")},
           {"u8", R"({"value": 2.0})",
            refusal("value", "u8", "expected an integer from 0 to 255, found 2.0")},
           {"u8", R"({"value": "7"})",
            refusal("value", "u8", R"(expected an integer from 0 to 255, found \"7\")")},
           {"u32", R"({"value": 4294967295})", "4294967295"},
           {"u32", R"({"value": 4294967296})",
            refusal("value", "u32", "expected an integer from 0 to 4294967295, found 4294967296")},
           {"u64", R"({"value": 18446744073709551615})", "18446744073709551615"},
           {"u64", R"({"value": {}})",
            refusal("value", "u64",
                    "expected an integer from 0 to 18446744073709551615, found an object")},
           {"limit", R"({})", "null"},
           {"limit", R"({"limit": null})", "null"},
           {"limit", R"({"limit": 20})", "20"},
           {"limit", R"({"limit": -20})",
            refusal("limit", "limit",
                    "expected an integer from 0 to 18446744073709551615, found -20")},
           {"colour", R"({"colour": "green"})", R"("green")"},
           {"colour", R"({"colour": "Green"})",
            refusal("colour", "colour", "expected `red` or `green`")},
           {"order", R"({"order": {"title": "Live", "extra": 1}})", R"("Live")"},
           {"order", R"({"order": "Live"})",
            refusal("order", "order", "expected an object with a text `title`")},
           {"text", R"({"Value": "a"})",
            refusal("value", "text", "command text missing required key value")},
       }) {
    EXPECT_EQ(answer_to(PageCall(command, arguments)), answer) << command << " " << arguments;
  }
}

// Arguments are read in the order of the table, and the first bad one ends the call. With -1 for
// `first` and a text for `second`, only `first` is named.
TEST_F(Dispatcher, EndsTheCallAtTheFirstArgumentThatCannotBeRead) {
  for (
      const auto& [arguments, answer] : std::vector<std::pair<std::string, std::string>>{
          {R"({})",
           R"(failure:"invalid args `first` for command `pair`: command pair missing required key first")"},
          {R"({"second": 300})",
           R"(failure:"invalid args `first` for command `pair`: command pair missing required key first")"},
          {R"({"first": 1})",
           R"(failure:"invalid args `second` for command `pair`: command pair missing required key second")"},
          {R"({"first": -1, "second": "x"})",
           R"(failure:"invalid args `first` for command `pair`: expected an integer from 0 to 4294967295, found -1")"},
      }) {
    EXPECT_EQ(answer_to(PageCall("pair", arguments)), answer);
  }
  // The four refused calls did not run the function, not even the one whose first argument was
  // fine.
  EXPECT_EQ(counter_->runs, 0);
  // A key that the command does not read is ignored, so the answer is 1 + 2.
  EXPECT_EQ(answer_to(PageCall("pair", R"({"first": 1, "second": 2, "third": 3})")), "3");
  EXPECT_EQ(counter_->runs, 1);
}

// A call that carries bytes has no keys to look up. "text" needs one and is refused, while
// "sample" reads no arguments and runs as usual.
TEST_F(Dispatcher, RefusesABytesPayloadWhereAKeyIsRead) {
  EXPECT_EQ(answer_to(PageCall::with_bytes("text")),
            "failure:\"invalid args `value` for command `text`: command text expected a value for "
            "key value but the IPC call used a bytes payload\"");
  EXPECT_EQ(answer_to(PageCall::with_bytes("sample")), R"({"name":"a b","count":null})");
}

TEST_F(Dispatcher, FailsACommandWhoseSharedStateIsNotSetUp) {
  // Replaces the state that the fixture filled with an empty one, which the next dispatch then
  // uses. The missing counter becomes a failure naming both the command and the state.
  state_ = std::make_shared<SharedState>();
  EXPECT_EQ(answer_to(PageCall("count")),
            R"(failure:"command count needs `counter`, which is not set up")");
}

// A function returning nothing and a result without a value are both answered with null. An error
// of the unit becomes an object with a code and a message, a text error is sent as it is, and
// Stalled goes through its failure_json. The bytes are compared with their length, 6 for "bytes:"
// and 7 for the data, because of the zero byte.
TEST_F(Dispatcher, AnswersEachKindOfResult) {
  for (const auto& [command, answer] : std::vector<std::pair<std::string, std::string>>{
           {"sample", R"({"name":"a b","count":null})"},
           {"picture", std::string("bytes:\x89PNG\0\r\n", 13)},
           {"nothing", "null"},
           {"done", "null"},
           {"timed_out",
            R"(failure:{"code":"timeout","message":"The Vevidoz took too long to answer."})"},
           {"plain_failure", R"(failure:"It failed.")"},
           {"stalled", R"(failure:"1.2.0 stalled")"},
       }) {
    EXPECT_EQ(answer_to(PageCall(command)), answer) << command;
  }
  // Looks at the recorded answers directly. This is a caller command, so an answer would already
  // be there when dispatch returns.
  PageCall restart("restarted");
  EXPECT_TRUE(dispatch(restart));
  EXPECT_THAT(restart.answers(), testing::IsEmpty());
}

// Reads the answers without waiting for one, so the test fails if the command was put off until
// after dispatch returned.
TEST_F(Dispatcher, RunsACallerCommandBeforeItReturns) {
  PageCall call("where");
  EXPECT_TRUE(dispatch(call));
  ASSERT_THAT(call.answers(), testing::SizeIs(1));
  EXPECT_EQ(shown(call.answers().front()), R"("test's")");
}

TEST_F(Dispatcher, RunsATaskCommandOnTheRuntimeAndReturnsAtOnce) {
  PageCall call("gate");
  EXPECT_TRUE(dispatch(call));
  // An empty thread id means that the task has not started. The test stops if it does not start,
  // as the checks below would mean nothing.
  ASSERT_TRUE(test::eventually([&] { return gate_->ran_on != std::thread::id(); }));
  EXPECT_NE(gate_->ran_on, std::this_thread::get_id());
  // The gate is still closed, so the call was accepted but has no answer yet. It gets one after
  // the event is set below.
  EXPECT_THAT(call.answers(), testing::IsEmpty());
  gate_->opened.set();
  EXPECT_EQ(shown(call.answer()), R"("through")");
  EXPECT_EQ(answer_to(PageCall("task_where")), R"("another")");
  EXPECT_EQ(answer_to(PageCall("refused_later")),
            R"(failure:{"code":"invalid","message":"Choose a zone."})");
  // An argument of a task command is refused with the same wording as that of a caller command.
  EXPECT_EQ(
      answer_to(PageCall("later", R"({"number": -3})")),
      R"(failure:"invalid args `number` for command `later`: expected an integer from 0 to 4294967295, found -3")");
}

TEST_F(Dispatcher, AnswersEveryOneOfManyCallsAtOnceWithItsOwnResult) {
  constexpr std::uint32_t kCalls = 40;
  // Filled completely before the first dispatch. Adding calls while others are running could make
  // the vector grow and move them.
  std::vector<PageCall> calls;
  for (std::uint32_t number = 0; number < kCalls; ++number) {
    calls.emplace_back("later", fmt::format(R"({{"number": {}}})", number));
  }
  for (auto& call : calls) {
    EXPECT_TRUE(dispatch(call));
  }
  for (std::uint32_t number = 0; number < kCalls; ++number) {
    // The command answers with its own number, so an answer that went to the wrong call would show
    // as a mismatch.
    EXPECT_EQ(shown(calls[number].answer()), std::to_string(number));
  }
  // Counted after the last call was answered, so a second answer sent to an earlier call in the
  // meantime is noticed too.
  for (const auto& call : calls) {
    EXPECT_THAT(call.answers(), testing::SizeIs(1));
  }
}

}  // namespace
}  // namespace corvani::commands
