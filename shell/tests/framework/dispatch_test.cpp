/*
 * Checks the path of a page call through the application: dispatch hands it to the registered
 * handler, and the handler's value, error, exception or refusal to answer becomes the reply. The
 * argument readers, which a handler uses to take typed members out of the call's JSON, are checked
 * separately from a table. Error texts are compared in full, so a change of wording fails here.
 * The applications are built on the headless backend and run no loop, so dispatch has its answer
 * by the time it returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "fw/args.h"
#include "headless_app.h"

namespace fw {
namespace {

using test::build_headless_app;

// The last two texts nest: a missing key's reason becomes the tail of the invalid-arguments text,
// as the reader table below expects.
TEST(DispatchTexts, AreTheFrameworksOwn) {
  EXPECT_EQ(command_not_found_text("open_sesame"), "Command open_sesame not found");
  EXPECT_EQ(missing_key_reason("set_session", "baseUrl"), "command set_session missing required key baseUrl");
  EXPECT_EQ(invalid_args_text("set_session", "baseUrl", "some reason"),
            "invalid args `baseUrl` for command `set_session`: some reason");
}

// Having no handler and having one that declines must look the same to the page.
TEST(Dispatch, AnUnhandledCommandIsNotFound) {
  auto without_handler = build_headless_app();
  auto reply = without_handler.handle().dispatch(test::invoke("open_sesame"));
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error(), "Command open_sesame not found");

  auto declining = build_headless_app([](AppBuilder& b) {
    // An empty optional means "not my command"; it is not a reply with an empty value.
    b.invoke_handler([](const AppHandle&, const Invoke&) -> std::optional<InvokeReply> { return std::nullopt; });
  });
  reply = declining.handle().dispatch(test::invoke("open_sesame"));
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error(), "Command open_sesame not found");
}

TEST(Dispatch, PassesTheHandlersAnswerThroughOnTheMainThread) {
  // Starts false, so the later check also fails if the handler is never reached.
  bool on_main = false;
  auto app = build_headless_app([&](AppBuilder& b) {
    b.invoke_handler([&](const AppHandle& h, const Invoke& call) -> std::optional<InvokeReply> {
      on_main = h.on_main_thread();
      if (call.command == "echo") return Json{{"got", call.args}, {"from", call.window_label}};
      if (call.command == "refuse") return Error{"refused"};
      // An exception must not escape dispatch; its what() text becomes the error of the reply.
      if (call.command == "explode") throw std::runtime_error("boom");
      return std::nullopt;
    });
  });

  auto echoed = app.handle().dispatch(test::invoke("echo", {{"ringId", "r1"}}, "incoming-call"));
  ASSERT_TRUE(echoed.ok());
  // The inner braces build an object, so the arguments must come back nested under "got" and the
  // window label under "from".
  EXPECT_EQ(echoed.value(), (Json{{"got", {{"ringId", "r1"}}}, {"from", "incoming-call"}}));
  EXPECT_TRUE(on_main);

  auto refused = app.handle().dispatch(test::invoke("refuse"));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "refused");

  auto exploded = app.handle().dispatch(test::invoke("explode"));
  ASSERT_FALSE(exploded.ok());
  EXPECT_EQ(exploded.error(), "boom");
}

// One row: the arguments, which reader, and its value or its error text.
struct ArgCase {
  // A row may also hold an array here, which has no members and so counts as lacking the key.
  Json args;
  // Must match a name that read_arg compares with; other text selects the optional bool reader.
  std::string reader;
  std::string expected;  // the value as JSON text, or the error text
};

// Runs the chosen reader on "baseUrl" and turns its result into one string, so that values and
// errors fit the same column of the table.
std::string read_arg(const Invoke& call, const std::string& reader) {
  auto as_text = [](const auto& r) -> std::string {
    if (!r.ok()) return r.error();
    // Tells the optional readers from the required ones at compile time: only a std::optional
    // value has has_value(). The branch not taken is discarded, so a plain bool or string is never
    // dereferenced.
    if constexpr (requires { r.value().has_value(); }) {
      // dump() puts quotes around a string, so a member holding the text absent would print as
      // "absent" and can't be mistaken for this bare marker.
      return r.value() ? Json(*r.value()).dump() : "absent";
    } else {
      return Json(r.value()).dump();
    }
  };
  if (reader == "string") return as_text(arg_string(call, "baseUrl"));
  if (reader == "bool") return as_text(arg_bool(call, "baseUrl"));
  if (reader == "optional string") return as_text(arg_optional_string(call, "baseUrl"));
  return as_text(arg_optional_bool(call, "baseUrl"));
}

// Null and absent differ by reader. For a required string, an absent key gives the missing-key
// text, but null gives "invalid type: null". For an optional reader both mean absent, while a
// value of the wrong type is still an error. Key names are case-sensitive, so "baseurl" counts as
// missing.
TEST(ArgumentReader, ReadsTypedMembersOrGivesTheInvalidArgumentsText) {
  const std::string prefix = "invalid args `baseUrl` for command `set_session`: ";
  // A missing key is wrapped in the same prefix as a wrong type, so the command's name appears
  // twice.
  const std::string missing = prefix + "command set_session missing required key baseUrl";
  const std::vector<ArgCase> cases = {
      {{{"baseUrl", "https://api"}}, "string", "\"https://api\""},
      {{{"baseUrl", ""}}, "string", "\"\""},
      {Json::object(), "string", missing},
      {Json::array(), "string", missing},
      {{{"baseurl", "x"}}, "string", missing},
      {{{"baseUrl", 5}}, "string", prefix + "invalid type: integer `5`, expected a string"},
      {{{"baseUrl", -5}}, "string", prefix + "invalid type: integer `-5`, expected a string"},
      {{{"baseUrl", 1.5}}, "string", prefix + "invalid type: floating point `1.5`, expected a string"},
      {{{"baseUrl", true}}, "string", prefix + "invalid type: boolean `true`, expected a string"},
      {{{"baseUrl", nullptr}}, "string", prefix + "invalid type: null, expected a string"},
      {{{"baseUrl", Json::array()}}, "string", prefix + "invalid type: sequence, expected a string"},
      {{{"baseUrl", Json::object()}}, "string", prefix + "invalid type: map, expected a string"},
      {{{"baseUrl", false}}, "bool", "false"},
      {Json::object(), "bool", missing},
      {{{"baseUrl", "yes"}}, "bool", prefix + "invalid type: string \"yes\", expected a boolean"},
      {{{"baseUrl", 1}}, "bool", prefix + "invalid type: integer `1`, expected a boolean"},
      {{{"baseUrl", "x"}}, "optional string", "\"x\""},
      {Json::object(), "optional string", "absent"},
      {{{"baseUrl", nullptr}}, "optional string", "absent"},
      {{{"baseUrl", 2}}, "optional string", prefix + "invalid type: integer `2`, expected a string"},
      {{{"baseUrl", true}}, "optional bool", "true"},
      {Json::object(), "optional bool", "absent"},
      {{{"baseUrl", "no"}}, "optional bool", prefix + "invalid type: string \"no\", expected a boolean"},
  };
  // The failure message adds the reader and the arguments, since the rows have no names.
  for (const auto& c : cases) {
    EXPECT_EQ(read_arg(test::invoke("set_session", c.args), c.reader), c.expected) << c.reader << " of " << c.args.dump();
  }
}

}  // namespace
}  // namespace fw
