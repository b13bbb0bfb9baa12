/*
 * Runs the shell's setup hook and its second-instance handler on a headless backend, then reads
 * the outcome from window states, the tray and the ordered log of backend calls. A SetupApp builds
 * the app but leaves setup to the test, so a session file or a tray failure can be arranged first.
 * That order matters: setup reads the stored session into AppState, and a file written later would
 * not be seen. Tests that check the order of calls clear the log just before setup.
 */
#include "setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fw/logging.h"
#include "log.h"
#include "session.h"
#include "shell_app.h"
#include "tray_handlers.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using test::RecordingAutostartStore;
using test::TempDataHome;

// The shell as `run` assembles it, on the headless backend, with the given
// process arguments and identifier; setup is called by the test.
struct SetupApp {
  // Must stay the first member: XDG_DATA_HOME then points at the fresh folder before the app is
  // built, and is put back only after the app is destroyed.
  TempDataHome data_home;
  std::shared_ptr<AppState> state = std::make_shared<AppState>();
  // Initialised through build(), which uses `state`, so it has to stay below that member.
  fw::test::HeadlessApp app;

  explicit SetupApp(std::vector<std::string> args = {"quillmere"}, std::string identifier = "com.quillmere.app")
      : app(build(std::move(args), std::move(identifier))) {}

  // The lambda takes `args` by reference and moves from it, so it can deliver the arguments only
  // once and must run before build returns.
  fw::test::HeadlessApp build(std::vector<std::string> args, std::string identifier) {
    fw::Context context = fw::test::test_context();
    context.config.identifier = std::move(identifier);
    // A single pixel with distinct bytes, which the tray test compares with the tray's icon.
    context.default_window_icon = fw::Icon{1, 1, {10, 20, 30, 255}};
    return fw::test::build_headless_app(
        [&](fw::AppBuilder& b) {
          auto autostart = std::make_shared<fw::AutostartPlugin>(std::make_shared<RecordingAutostartStore>());
          b.manage(state).manage(autostart).plugin(autostart);
          b.on_window_event(on_window_event);
          b.args(std::move(args));
        },
        std::move(context));
  }

  // Writes only the file, under the folder named by the identifier; the state stays empty until
  // setup loads it.
  void store_session() const {
    const fs::path dir = data_home.path() / app.handle().context().config.identifier;
    save_session(session_file_path(dir), SessionCreds{"https://api.example", "tok"});
  }
  // The call is qualified because this member's own name hides the free function.
  fw::Result<void> setup() {
    fw::AppHandle handle = app.handle();
    return quillmere::setup(handle);
  }
  fw::headless::WindowState main() const { return app.window("main")->state(); }
  std::vector<std::string> calls() const { return app.backend->calls(); }
};

// Index of the first match, or -1 when the call was not made. As -1 is less than any index, a bare
// EXPECT_LT on the left side would pass for a missing call.
std::ptrdiff_t position(const std::vector<std::string>& calls, const std::string& call) {
  auto it = std::find(calls.begin(), calls.end(), call);
  return it == calls.end() ? -1 : it - calls.begin();
}

TEST(Setup, BuildsTheTrayThenRestoresTheSessionLaysOutAndShowsTheMainWindow) {
  SetupApp shell;
  shell.store_session();
  shell.app.backend->clear_calls();
  ASSERT_TRUE(shell.setup());

  const auto calls = shell.calls();
  const auto tray = position(calls, "tray.create(quillmere-tray)");
  const auto layout = position(calls, "main.set_resizable(true)");
  const auto show = position(calls, "main.show");
  // Checking the first position is enough: each later one must be larger, so a missing call fails
  // too. With tray at 0 and layout at -1, 0 < -1 is false.
  ASSERT_GE(tray, 0);
  EXPECT_LT(tray, layout);
  EXPECT_LT(layout, show);
  EXPECT_LT(show, position(calls, "main.unminimize"));
  EXPECT_LT(position(calls, "main.unminimize"), position(calls, "main.set_focus"));

  // Nothing in the test put credentials into the state, so they must have come from the file.
  EXPECT_EQ(shell.state->session.lock()->creds, (SessionCreds{"https://api.example", "tok"}));
  EXPECT_TRUE(shell.main().resizable);  // the expanded layout
  EXPECT_TRUE(shell.main().visible);
  EXPECT_TRUE(shell.main().focused);
}

TEST(Setup, WithoutASessionTheMainWindowIsCompactAndShown) {
  SetupApp shell;
  ASSERT_TRUE(shell.setup());
  EXPECT_FALSE(shell.state->session.lock()->creds.has_value());
  EXPECT_FALSE(shell.main().resizable);
  EXPECT_EQ(shell.main().size, (fw::LogicalSize{420, 560}));
  EXPECT_TRUE(shell.main().visible);
}

// The argument has to match as a whole and in case, but may stand after others: `--other
// --autostart` hides the window, `--autostart=1` does not.
TEST(Setup, OnlyTheExactAutostartArgumentKeepsTheMainWindowHidden) {
  struct Case {
    std::vector<std::string> args;
    bool shown;
  };
  const std::vector<Case> cases = {
      {{"quillmere", "--autostart"}, false},
      {{"quillmere", "--other", "--autostart"}, false},
      {{"quillmere", "--autostart=1"}, true},
      {{"quillmere", "--AUTOSTART"}, true},
      {{"quillmere", "autostart"}, true},
  };
  for (const auto& c : cases) {
    SetupApp shell(c.args);
    // With a session the layout is resizable, without one it is not, so the check below can tell
    // that the session was used even while the window is hidden.
    shell.store_session();
    ASSERT_TRUE(shell.setup());
    EXPECT_EQ(shell.main().visible, c.shown) << c.args.back();
    // Started at login the layout is still the one of the stored session.
    EXPECT_TRUE(shell.main().resizable) << c.args.back();
    // The tray is expected in the hidden cases as well as the shown ones.
    EXPECT_NE(shell.app.backend->tray(kTrayId), nullptr);
  }
}

TEST(Setup, TheTrayIconAndItsMenu) {
  SetupApp shell;
  ASSERT_TRUE(shell.setup());
  auto tray = shell.app.backend->tray("quillmere-tray");
  ASSERT_NE(tray, nullptr);
  const fw::TrayConfig& config = tray->config();
  EXPECT_EQ(config.tooltip, "Quillmere");
  EXPECT_FALSE(config.menu_on_left_click);
  ASSERT_TRUE(config.icon.has_value());
  EXPECT_EQ(config.icon->rgba, shell.app.handle().context().default_window_icon.rgba);
  ASSERT_TRUE(config.menu.has_value());
  const auto& items = config.menu->items();
  // Fatal on a mismatch, because the lines below index both items.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, "open");
  EXPECT_EQ(items[0].text, "Open Quillmere");
  EXPECT_TRUE(items[0].enabled);
  EXPECT_EQ(items[1].id, "quit");
  EXPECT_EQ(items[1].text, "Quit Quillmere");
  EXPECT_TRUE(items[1].enabled);
}

// The session file exists here, so empty credentials afterwards show that setup returned before
// restoring it.
TEST(Setup, ATrayFailureIsTheHooksErrorAndComesBeforeAnythingElse) {
  SetupApp shell;
  shell.store_session();
  shell.app.backend->fail_next_tray("no tray");
  shell.app.backend->clear_calls();
  auto done = shell.setup();
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "no tray");
  EXPECT_FALSE(shell.state->session.lock()->creds.has_value());
  // The failed attempt is logged too, hence one entry and not an empty list.
  EXPECT_EQ(shell.calls(), std::vector<std::string>{"tray.create(quillmere-tray)"});
}

// Only an identifier ending in `.dev` turns file logging on: `com.quillmere.dev.app` has it in the
// middle and `com.quillmere.appdev` lacks the dot.
TEST(Setup, DevelopmentIdentifiersLogToAFileUnderLogs) {
  struct Case {
    std::string identifier;
    bool logs;
  };
  for (const auto& c : std::vector<Case>{{"com.quillmere.app.dev", true},
                                         {"com.quillmere.app", false},
                                         {"com.quillmere.dev.app", false},
                                         {"com.quillmere.appdev", false}}) {
    SetupApp shell({"quillmere"}, c.identifier);
    ASSERT_TRUE(shell.setup());
    const fs::path file = shell.data_home.path() / c.identifier / "logs" / "Quillmere.log";
    EXPECT_EQ(fs::exists(file), c.logs) << c.identifier;
    // The first case attaches a sink and the next expects none, so a sink must not carry over from
    // one case to the next.
    EXPECT_EQ(fw::log_sink()->sinks().empty(), !c.logs) << c.identifier;
    if (!c.logs) continue;
    logger(kLibLogTarget)->info("hello from setup");
    // Pushes buffered text out before the file is read back.
    logger(kLibLogTarget)->flush();
    std::ifstream in(file);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[info][quillmere_lib] hello from setup"), std::string::npos) << text;
  }
}

// The first start uses `--autostart`, so the window begins hidden and its being visible later is
// the handler's doing. Passing `--autostart` again must not keep it hidden.
TEST(SecondInstance, ShowsTheMainWindowWhateverWasHandedOver) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"quillmere"}, std::vector<std::string>{"quillmere", "--autostart"}}) {
    SetupApp shell({"quillmere", "--autostart"});
    ASSERT_TRUE(shell.setup());
    shell.app.window("main")->with_state([](fw::headless::WindowState& s) { s.minimized = true; });
    on_second_instance(shell.app.handle(), args, "/somewhere");
    EXPECT_TRUE(shell.main().visible);
    EXPECT_FALSE(shell.main().minimized);
    EXPECT_TRUE(shell.main().focused);
  }
}

}  // namespace
}  // namespace quillmere
