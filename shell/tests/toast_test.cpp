/*
 * Drives the incoming-call window against a headless shell and checks the resulting window state,
 * recorded backend calls, emitted events and log lines. The tests put rings into shell.state, call
 * refresh_toast and read back what happened. The outcome depends on two inputs: the oldest waiting
 * ring, and whether the main window is in view. Without a ring the window is hidden, and with one
 * it is built or reused unless the main window is in view. State lasts between refreshes within a
 * test, so several tests refresh once to get an existing window before the step they check.
 */
#include "toast.h"

#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "log_capture.h"
#include "shell_app.h"

namespace quillmere {
namespace {

using test::LogCapture;
using test::ring;
using test::ShellApp;

// Position and size are in physical pixels and describe the work area; dividing them by scale
// gives logical units.
fw::Monitor monitor(int x, int y, unsigned width, unsigned height, double scale) {
  return fw::Monitor{fw::PhysicalPosition{x, y}, fw::PhysicalSize{width, height}, scale};
}

// The expected x is the logical right edge less the 340 width and a 16 margin, and y is the
// logical top plus 16. At scale 1.5, 2880 / 1.5 = 1920 and 1920 - 340 - 16 = 1564. For the offset
// monitor, 1920 + 2560 - 356 = 4124 and 32 + 16 = 48, so the origin of the work area has to be
// added in.
TEST(ToastPosition, TopRightCornerOfTheWorkArea) {
  struct Case {
    fw::Monitor monitor;
    LogicalPosition expected;
  } cases[] = {
      {monitor(0, 0, 1920, 1040, 1.0), {1564, 16}},
      {monitor(0, 0, 2880, 1560, 1.5), {1564, 16}},
      // A panel at the top and a second monitor to the right.
      {monitor(1920, 32, 2560, 1408, 1.0), {4124, 48}},
      {monitor(0, 0, 3840, 2160, 2.0), {1564, 16}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toast_position(c.monitor), c.expected) << c.monitor.work_area_size.width << "@" << c.monitor.scale_factor;
  }
}

// The overload that takes a window asks for its monitor on each call, so the same handle gives no
// position at first and a real one once a monitor is set.
TEST(ToastPosition, NoneWithoutAMonitor) {
  ShellApp shell;
  shell.backend().set_monitor(std::nullopt);
  auto main = shell.handle().get_window("main");
  ASSERT_TRUE(main);
  EXPECT_EQ(toast_position(*main), std::nullopt);
  shell.backend().set_monitor(monitor(0, 0, 1920, 1040, 1.0));
  EXPECT_EQ(toast_position(*main), (LogicalPosition{1564, 16}));
}

// These are the settings the window is created with, not its state after the refresh. It starts
// hidden and unfocused so that it can be placed before it is shown and does not take the keyboard
// from the program in use.
TEST(Toast, BuiltWithItsWindowSettings) {
  ShellApp shell;
  shell.state->push_ring(ring("r1"));
  refresh_toast(shell.handle());
  auto toast = shell.window("incoming-call");
  ASSERT_TRUE(toast);
  const fw::WindowConfig& config = toast->config();
  EXPECT_EQ(config.page, "incoming-call.html");
  EXPECT_EQ(config.title, "Incoming call");
  EXPECT_EQ(config.size, (fw::LogicalSize{340, 132}));
  EXPECT_FALSE(config.resizable);
  EXPECT_FALSE(config.decorations);
  EXPECT_TRUE(config.transparent);
  EXPECT_TRUE(config.always_on_top);
  EXPECT_FALSE(config.visible);
  EXPECT_FALSE(config.focused);
  EXPECT_TRUE(config.skip_taskbar);
  EXPECT_FALSE(config.shadow);
  // Left at the framework's defaults.
  EXPECT_TRUE(config.minimizable);
  EXPECT_TRUE(config.maximizable);
  EXPECT_TRUE(config.closable);
}

// How the main window looks when a ring waits, and what the toast does then.
struct InViewCase {
  // Becomes the last part of the generated test name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  bool main_exists;
  // Empty when main_exists is false. Calling an empty std::function throws, so the test body calls
  // it only in the branch where the window exists.
  std::function<void(fw::headless::WindowState&)> main_state;
  std::vector<std::pair<std::string, std::string>> failing;  // operation, error
  bool toast_shown;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// InViewCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const InViewCase& c, std::ostream* os) { *os << c.name; }

class ToastDecision : public testing::TestWithParam<InViewCase> {};

TEST_P(ToastDecision, ShowsTheToastUnlessTheMainWindowIsInView) {
  const InViewCase& c = GetParam();
  ShellApp shell;
  auto main = shell.window("main");
  if (!c.main_exists) {
    shell.state->quitting = true;  // lets the close go through
    shell.backend().request_close("main");
    // Put back so the refresh runs in the shell's ordinary state, with only the main window gone.
    shell.state->quitting = false;
  } else {
    main->with_state(c.main_state);
    // Makes the named query return an error. The table pins how each error counts: a failed
    // is_visible or is_focused means not in view, so the toast appears, while a failed
    // is_minimized means not minimized, so it stays away.
    for (const auto& [op, error] : c.failing) main->fail(op, error);
  }
  shell.state->push_ring(ring("r1"));
  // Started just before the refresh because the whole list of lines is compared below, so one
  // extra line from this target would fail the test.
  LogCapture log("quillmere_lib::toast");
  shell.backend().clear_calls();

  refresh_toast(shell.handle());

  auto toast = shell.window("incoming-call");
  if (c.toast_shown) {
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->state().visible);
    EXPECT_FALSE(toast->state().focused);
    EXPECT_TRUE(toast->state().always_on_top);
    EXPECT_EQ(toast->state().position, (fw::PhysicalPosition{1564, 16}));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"info showing toast for ring r1 (main window not in view)"});
    // A fresh page asks for the ring itself.
    EXPECT_TRUE(toast->events().empty());
  } else {
    EXPECT_FALSE(toast);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"info app in view \u2014 leaving ring r1 to the in-app UI"});
  }
}

// The only state that counts as in view, provided the window is not minimized. The minimized case
// starts from it and changes that one flag, which shows that visible and focused alone do not
// decide.
auto shown_and_focused = [](fw::headless::WindowState& s) {
  s.visible = true;
  s.focused = true;
};

INSTANTIATE_TEST_SUITE_P(
    MainWindowStates, ToastDecision,
    testing::Values(
        InViewCase{"visible_focused", true, shown_and_focused, {}, false},
        InViewCase{"minimized",
                   true,
                   [](fw::headless::WindowState& s) {
                     shown_and_focused(s);
                     s.minimized = true;
                   },
                   {},
                   true},
        InViewCase{"hidden_in_tray", true, [](fw::headless::WindowState& s) { s.visible = false; }, {}, true},
        InViewCase{"behind_another_program",
                   true,
                   [](fw::headless::WindowState& s) {
                     // Visible but unfocused is not enough: the user may be looking at another
                     // program that covers the window.
                     s.visible = true;
                     s.focused = false;
                   },
                   {},
                   true},
        InViewCase{"absent", false, {}, {}, true},
        InViewCase{"visibility_query_fails", true, shown_and_focused, {{"is_visible", "gone"}}, true},
        InViewCase{"focus_query_fails", true, shown_and_focused, {{"is_focused", "gone"}}, true},
        InViewCase{"minimized_query_fails", true, shown_and_focused, {{"is_minimized", "gone"}}, false}),
    [](const testing::TestParamInfo<InViewCase>& info) { return std::string(info.param.name); });

TEST(Toast, NoRingWaitingHidesItWhateverTheMainWindow) {
  ShellApp shell;
  shell.state->push_ring(ring("r1"));
  refresh_toast(shell.handle());
  ASSERT_TRUE(shell.window("incoming-call")->state().visible);

  for (bool main_in_view : {false, true}) {
    shell.window("main")->with_state([&](fw::headless::WindowState& s) {
      s.visible = main_in_view;
      s.focused = main_in_view;
    });
    // Shown again by hand because the first pass has already hidden it; otherwise the second pass
    // would succeed without doing anything.
    shell.window("incoming-call")->with_state([](fw::headless::WindowState& s) { s.visible = true; });
    // On the second pass r1 is already gone, so taking an absent ring must be harmless too.
    shell.state->take_waiting_ring("r1");
    refresh_toast(shell.handle());
    EXPECT_FALSE(shell.window("incoming-call")->state().visible) << main_in_view;
  }
}

// Both calls must accept a missing toast window, and neither may create one just to hide it.
TEST(Toast, NoRingAndNoToastBuildsNothing) {
  ShellApp shell;
  refresh_toast(shell.handle());
  hide_toast(shell.handle());
  EXPECT_FALSE(shell.window("incoming-call"));
}

TEST(Toast, ShownAtTheSameLogicalPlaceOnAScaledMonitor) {
  ShellApp shell;
  // The work area is again 1920 logical units wide, so the logical place stays the same while the
  // physical one is multiplied by 1.5: 1564 becomes 2346 and 16 becomes 24.
  shell.backend().set_monitor(monitor(0, 0, 2880, 1560, 1.5));
  shell.state->push_ring(ring("r1"));
  refresh_toast(shell.handle());
  // (1564, 16) logical on a 1.5 monitor.
  EXPECT_EQ(shell.window("incoming-call")->state().position, (fw::PhysicalPosition{2346, 24}));
}

TEST(Toast, AnExistingToastGetsTheOldestRingThenIsPlacedShownAndKeptOnTop) {
  ShellApp shell;
  shell.state->push_ring(ring("r1"));
  refresh_toast(shell.handle());
  auto toast = shell.window("incoming-call");
  // Hiding keeps both the window and the waiting ring, so the next refresh takes the path for an
  // existing window with r1 still the oldest.
  hide_toast(shell.handle());
  shell.state->push_ring(ring("r2"));
  shell.backend().clear_calls();

  refresh_toast(shell.handle());

  // The older ring again: the page keeps showing it.
  EXPECT_EQ(toast->events(), (std::vector<fw::headless::EmittedEvent>{{"ring:incoming", to_json(ring("r1"))}}));
  std::vector<std::string> toast_calls;
  for (const std::string& call : shell.backend().calls()) {
    if (call.starts_with("incoming-call.")) toast_calls.push_back(call);
  }
  // The order matters: the page gets its ring and the window its place before show, so it does not
  // appear with old content or in an old spot. Setting it on top again comes last.
  EXPECT_EQ(toast_calls, (std::vector<std::string>{"incoming-call.emit(ring:incoming)", "incoming-call.current_monitor",
                                                   "incoming-call.set_position(1564,16)", "incoming-call.show",
                                                   "incoming-call.set_always_on_top(true)"}));
  // Application-wide: the main window's pages receive it too.
  EXPECT_EQ(shell.window("main")->events().size(), 1u);

  // Once the first ring is gone the next refresh sends the second.
  shell.state->take_waiting_ring("r1");
  refresh_toast(shell.handle());
  // Events pile up on the window, so the newest is compared; the one for r1 is still in front of
  // it.
  EXPECT_EQ(toast->events().back(), (fw::headless::EmittedEvent{"ring:incoming", to_json(ring("r2"))}));
  EXPECT_TRUE(toast->state().visible);
}

TEST(Toast, FailuresAfterTheBuildAreIgnored) {
  ShellApp shell;
  shell.state->push_ring(ring("r1"));
  refresh_toast(shell.handle());
  auto toast = shell.window("incoming-call");
  hide_toast(shell.handle());
  // These three steps come before show, so a visible window afterwards proves that none of their
  // errors ended the refresh early.
  for (const char* op : {"emit", "current_monitor", "set_position"}) toast->fail(op, "refused");

  refresh_toast(shell.handle());
  EXPECT_TRUE(toast->state().visible);

  toast->fail("hide", "refused");
  shell.state->take_waiting_ring("r1");
  refresh_toast(shell.handle());  // must not throw or stop
  // Still visible because the hide really was refused; had it worked, this would be false.
  EXPECT_TRUE(toast->state().visible);
}

TEST(Toast, BuildFailureIsLoggedAndRetriedOnTheNextRefresh) {
  ShellApp shell;
  shell.state->push_ring(ring("r1"));
  LogCapture log("quillmere_lib::toast");
  // Affects one window creation only, so the second refresh can succeed without any reset.
  shell.backend().fail_next_window("no display");

  refresh_toast(shell.handle());
  EXPECT_FALSE(shell.window("incoming-call"));
  EXPECT_EQ(log.lines().back(), "error failed to build incoming-call toast: no display");
  EXPECT_EQ(shell.state->first_waiting_ring(), ring("r1"));  // still waiting

  refresh_toast(shell.handle());
  ASSERT_TRUE(shell.window("incoming-call"));
  EXPECT_TRUE(shell.window("incoming-call")->state().visible);
}

// Twenty refreshes from four threads race to find no window and build one. Exactly one creation
// may be recorded, and no losing thread may log an error.
TEST(Toast, RefreshesFromWorkerThreadsBuildOneWindow) {
  ShellApp shell;
  shell.state->push_ring(ring("r1"));
  std::thread loop([&] {
    auto ran = shell.app.app.run();
    (void)ran;
  });
  while (!shell.backend().loop_running()) std::this_thread::yield();

  LogCapture log("quillmere_lib::toast");
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&] {
      for (int j = 0; j < 5; ++j) refresh_toast(shell.handle());
    });
  }
  for (auto& w : workers) w.join();
  // Before the loop ends, which takes every window off the screen.
  const bool toast_visible = shell.window("incoming-call") && shell.window("incoming-call")->state().visible;
  shell.handle().exit(0);
  loop.join();

  int creates = 0;
  for (const std::string& call : shell.backend().calls()) creates += call == "incoming-call.create";
  EXPECT_EQ(creates, 1);
  for (const std::string& line : log.lines()) EXPECT_FALSE(line.starts_with("error")) << line;
  EXPECT_TRUE(toast_visible);
}

}  // namespace
}  // namespace quillmere
