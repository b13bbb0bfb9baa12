// The bridge's decision on a page call, with the shell's real capability
// set: key first, then the pages' origin, then the capability for built-in
// commands.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app_context.h"
#include "fw/bridge.h"

namespace fw {
namespace {

// The key the bridge holds in these tests. A case that carries the same text passes the key check,
// so its result depends on the later ones.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
// The origin of the shell's own pages; the other origins in the table must be refused.
constexpr const char* kLocal = "quillmere://localhost";

// The context is built on the first call and kept until the program ends, so the returned
// reference stays valid and the cases share one set.
const std::vector<Capability>& capabilities() {
  static const Context context = quillmere::build_app_context();
  return context.capabilities;
}

// One page call and the decision expected for it.
struct Case {
  const char* label;
  const char* origin;
  const char* command;
  // The key sent with the call, which may differ from the bridge's.
  const char* key;
  InvokeRoute route;
  // Empty when the call is let through; otherwise the exact text the page gets.
  const char* refusal;
};

// Leaves out the key, so cases that differ only in that print alike.
void PrintTo(const Case& c, std::ostream* out) { *out << c.label << " " << c.origin << " " << c.command; }

class Decision : public ::testing::TestWithParam<Case> {};

// Compares the reason as well as the route, because a call refused at the wrong step would still
// be Refused.
TEST_P(Decision, FollowsKeyOriginAndCapability) {
  const Case& c = GetParam();
  const InvokeDecision d = decide_invoke(capabilities(), kKey, {c.label, c.origin, c.command, c.key});
  EXPECT_EQ(d.route, c.route);
  EXPECT_EQ(d.refusal, c.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, Decision,
    ::testing::Values(
        // The key before anything else, whatever the command.
        Case{"main", kLocal, "set_session", "wrong", InvokeRoute::Refused, "invalid invoke key"},
        Case{"main", kLocal, "plugin:event|listen", "", InvokeRoute::Refused, "invalid invoke key"},
        Case{"main", "https://pay.example", "set_session", "x", InvokeRoute::Refused, "invalid invoke key"},
        // Granted built-ins in both windows.
        Case{"main", kLocal, "plugin:event|listen", kKey, InvokeRoute::BuiltIn, ""},
        Case{"incoming-call", kLocal, "plugin:event|listen", kKey, InvokeRoute::BuiltIn, ""},
        Case{"main", kLocal, "plugin:window|set_theme", kKey, InvokeRoute::BuiltIn, ""},
        Case{"main", kLocal, "plugin:webview|set_webview_zoom", kKey, InvokeRoute::BuiltIn, ""},
        Case{"main", kLocal, "plugin:window|start_dragging", kKey, InvokeRoute::BuiltIn, ""},
        // Closing and hiding are the shell's business.
        Case{"main", kLocal, "plugin:window|close", kKey, InvokeRoute::Refused, "command plugin:window|close not allowed"},
        Case{"main", kLocal, "plugin:window|hide", kKey, InvokeRoute::Refused, "command plugin:window|hide not allowed"},
        // Plugin commands are not granted.
        Case{"main", kLocal, "plugin:autostart|enable", kKey, InvokeRoute::Refused,
             "command plugin:autostart|enable not allowed"},
        Case{"main", kLocal, "plugin:log|log", kKey, InvokeRoute::Refused, "command plugin:log|log not allowed"},
        // Another label: no built-in, but the application's own commands.
        Case{"settings", kLocal, "plugin:event|listen", kKey, InvokeRoute::Refused,
             "command plugin:event|listen not allowed"},
        Case{"settings", kLocal, "current_ring", kKey, InvokeRoute::Application, ""},
        Case{"main", kLocal, "set_session", kKey, InvokeRoute::Application, ""},
        // A remote document is refused both kinds, even with the key.
        Case{"main", "https://pay.example", "plugin:event|listen", kKey, InvokeRoute::Refused,
             "command plugin:event|listen not allowed"},
        Case{"main", "https://pay.example", "set_session", kKey, InvokeRoute::Refused, "command set_session not allowed"},
        Case{"main", "quillmere://billing", "set_session", kKey, InvokeRoute::Refused, "command set_session not allowed"},
        Case{"main", "", "set_session", kKey, InvokeRoute::Refused, "command set_session not allowed"},
        // Malformed built-in names.
        Case{"main", kLocal, "plugin:event", kKey, InvokeRoute::Refused, "command plugin:event not allowed"},
        Case{"main", kLocal, "plugin:|listen", kKey, InvokeRoute::Refused, "command plugin:|listen not allowed"}));

// Both keys are empty here, so a plain comparison would find them equal. An unset bridge key must
// refuse the call and not match a page that sends none.
TEST(Decision, WithoutAKeyOfItsOwnTheBridgeRefusesEverything) {
  EXPECT_EQ(decide_invoke(capabilities(), "", {"main", kLocal, "set_session", ""}).route, InvokeRoute::Refused);
}

// The four marks are colon, hyphen, slash and underscore. Letters means ASCII letters, so é is
// rejected, and so is the empty name.
TEST(EventNames, LettersDigitsAndFourMarks) {
  for (const char* good : {"ring:incoming", "ring:accepted", "a-b/c_d:9", "X"}) EXPECT_TRUE(is_valid_event_name(good)) << good;
  for (const char* bad : {"", "ring incoming", "ring.accepted", "a\"b", "<x>", "ring:é"}) {
    EXPECT_FALSE(is_valid_event_name(bad)) << bad;
  }
}

// The result is what decide_invoke compares, so it must have one spelling per origin: path, query
// and fragment are dropped.
TEST(Origins, SchemeAndHostOfTheDocument) {
  EXPECT_EQ(origin_of("quillmere://localhost/index.html"), "quillmere://localhost");
  EXPECT_EQ(origin_of("quillmere://localhost"), "quillmere://localhost");
  // Scheme and host are lower-cased, so a document can't become a different origin by its letter
  // case.
  EXPECT_EQ(origin_of("QUILLMERE://LocalHost/x?y#z"), "quillmere://localhost");
  // The user part is dropped but the port stays, since another port is another origin.
  EXPECT_EQ(origin_of("https://user:pw@pay.example:8443/a"), "https://pay.example:8443");
  // A host that merely starts like ours is another origin.
  EXPECT_EQ(origin_of("quillmere://localhost.evil.example/"), "quillmere://localhost.evil.example");
  // An address without a host gives an empty origin, which the table above shows being refused.
  EXPECT_EQ(origin_of("about:blank"), "");
  EXPECT_EQ(origin_of(""), "");
}

TEST(EventScript, HandsTheEventOnOnlyInThePagesOrigin) {
  const std::string script = event_dispatch_script("ring:accepted", Json{{"ring_id", "r\u2028"}});
  // Looks for the early return that keeps the event from a document of another origin, such as one
  // the window has since navigated to.
  EXPECT_NE(script.find("!==\"quillmere://localhost\")return;"), std::string::npos) << script;
  EXPECT_NE(script.find("i.dispatchEvent(\"ring:accepted\",{\"ring_id\":\"r\\u2028\"})"), std::string::npos) << script;
  // Everything else stays as written: members in their order, texts UTF-8.
  const std::string utf8 =
      event_dispatch_script("ring:incoming", Json{{"ring_id", "r"}, {"caller_name", "Zo\u00eb \U0001F600\u2029"}});
  // ring_id comes before caller_name, as inserted; sorting by name would swap them. The accented
  // letter and the emoji pass through as UTF-8, and only the separator is escaped.
  EXPECT_NE(utf8.find("(\"ring:incoming\",{\"ring_id\":\"r\",\"caller_name\":\"Zo\u00eb \U0001F600\\u2029\"})"),
            std::string::npos)
      << utf8;
}

}  // namespace
}  // namespace fw
