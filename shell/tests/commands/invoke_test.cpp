/*
 * Calls commands by name through the shell and checks what the page gets back when the name or the
 * arguments do not fit. Missing and mistyped arguments are errors with an exact text, while
 * surplus ones are ignored. Rejected calls are also checked for side effects on the windows, start
 * at login, the rings, the session and its file.
 */
#include "commands/invoke.h"

#include <string>

#include <gtest/gtest.h>

#include "shell_app.h"

namespace quillmere {
namespace {

using test::ring;
using test::ShellApp;

// Names match exactly: another letter case, a trailing space or an empty name is no command. The
// handler answers nullopt for these, and through the shell the page then gets the "not found"
// error.
TEST(InvokeHandler, UnknownNamesAreLeftToTheFramework) {
  ShellApp shell;
  for (const char* name : {"Accept_ring", "accept_ring ", "acceptRing", "", "plugin:app|version"}) {
    EXPECT_EQ(invoke_handler(shell.handle(), fw::test::invoke(name)), std::nullopt) << name;
    auto reply = shell.invoke(name);
    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error(), std::string("Command ") + name + " not found");
  }
}

// Keys count only as spelled, so `ring_id` is a missing `ringId`, and an array has no keys at all.
// Values are not converted: 0 is no boolean, and "true" in quotes is a string.
TEST(InvokeHandler, ArgumentErrorsRejectTheCallBeforeAnythingHappens) {
  struct Case {
    const char* command;
    fw::Json args;
    const char* error;
  } cases[] = {
      {"accept_ring", fw::Json::object(),
       "invalid args `ringId` for command `accept_ring`: command accept_ring missing required key ringId"},
      {"accept_ring", {{"ringId", 5}},
       "invalid args `ringId` for command `accept_ring`: invalid type: integer `5`, expected a string"},
      {"accept_ring", {{"ring_id", "r1"}},
       "invalid args `ringId` for command `accept_ring`: command accept_ring missing required key ringId"},
      {"reject_ring", {{"ringId", nullptr}},
       "invalid args `ringId` for command `reject_ring`: invalid type: null, expected a string"},
      {"reject_ring", fw::Json::array({"r1"}),
       "invalid args `ringId` for command `reject_ring`: command reject_ring missing required key ringId"},
      {"set_session", {{"baseUrl", 42}, {"token", "t"}},
       "invalid args `baseUrl` for command `set_session`: invalid type: integer `42`, expected a string"},
      // The first argument is read first.
      {"set_session", {{"token", 1}},
       "invalid args `baseUrl` for command `set_session`: command set_session missing required key baseUrl"},
      {"set_session", {{"baseUrl", "https://api.example"}},
       "invalid args `token` for command `set_session`: command set_session missing required key token"},
      {"set_session", {{"baseUrl", "https://api.example"}, {"token", false}},
       "invalid args `token` for command `set_session`: invalid type: boolean `false`, expected a string"},
      {"set_ring_listener", {{"enabled", "true"}},
       "invalid args `enabled` for command `set_ring_listener`: invalid type: string \"true\", expected a boolean"},
      {"set_ring_listener", fw::Json::object(),
       "invalid args `enabled` for command `set_ring_listener`: command set_ring_listener missing required key "
       "enabled"},
      {"set_network_online", {{"online", 0}},
       "invalid args `online` for command `set_network_online`: invalid type: integer `0`, expected a boolean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
    // Each case gets its own shell, so a side effect of one cannot show up in the next.
    ShellApp shell;
    shell.state->push_ring(ring("r1"));
    // Both receivers subscribe before the call, so a change made by the rejected command would
    // show in has_changed().
    auto session_changed = shell.state->session_changed.subscribe();
    auto online = shell.state->network_online.subscribe();
    // Dropping the calls recorded so far leaves only those the command itself makes.
    shell.backend().clear_calls();

    auto reply = shell.invoke(c.command, c.args);

    ASSERT_FALSE(reply.ok());
    EXPECT_EQ(reply.error(), c.error);
    EXPECT_TRUE(shell.backend().calls().empty());
    EXPECT_TRUE(shell.autostart->calls.empty());
    EXPECT_EQ(shell.state->first_waiting_ring(), ring("r1"));
    EXPECT_FALSE(shell.state->session.lock()->creds);
    EXPECT_FALSE(session_changed.has_changed());
    EXPECT_FALSE(online.has_changed());
    EXPECT_FALSE(std::filesystem::exists(shell.session_file()));
  }
}

TEST(InvokeHandler, CommandsWithoutArgumentsIgnoreWhatTheyAreGiven) {
  ShellApp shell;
  // With no ring and no session in this shell, all three have nothing to return, so null is the
  // right reply for each.
  for (const char* name : {"take_accepted_ring", "current_ring", "clear_session"}) {
    auto reply = shell.invoke(name, {{"unused", 1}});
    ASSERT_TRUE(reply.ok()) << name << ": " << reply.error();
    EXPECT_TRUE(reply.value().is_null()) << name;
  }
}

TEST(InvokeHandler, ExtraArgumentsAreIgnored) {
  ShellApp shell;
  auto reply = shell.invoke("set_session", {{"baseUrl", "https://api.example"}, {"token", "t"}, {"extra", true}});
  ASSERT_TRUE(reply.ok()) << reply.error();
  EXPECT_EQ(shell.state->session.lock()->creds, (SessionCreds{"https://api.example", "t"}));
}

}  // namespace
}  // namespace quillmere
