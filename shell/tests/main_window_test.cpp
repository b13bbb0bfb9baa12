/*
 * Checks how the main window is shown, laid out and closed, and how its focus decides whether the
 * toast appears, against a headless window backend. ShellApp supplies the app, and the backend
 * records calls as "label.call(args)", keeps a state for a window and can make a named call fail.
 * Tests usually arrange the state, clear the recorded calls, run one action and compare the calls
 * that follow, so clear_calls() has to come after the setup. The last tests drive close and focus
 * events through the backend instead of calling the handlers.
 */
#include "main_window.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "log_capture.h"
#include "shell_app.h"
#include "toast.h"

namespace quillmere {
namespace {

using test::LogCapture;
using test::ring;
using test::ShellApp;

// Keeps the calls made on one window, in order, and strips the label: "main.show" becomes "show".
// The dot is part of the prefix, so a label that merely begins with the same letters does not
// match.
std::vector<std::string> calls_of(const ShellApp& shell, const std::string& label) {
  std::vector<std::string> out;
  for (const std::string& call : shell.backend().calls()) {
    if (call.starts_with(label + ".")) out.push_back(call.substr(label.size() + 1));
  }
  return out;
}

TEST(ShowMainWindow, ShowsUnminimizesAndFocusesInThatOrder) {
  ShellApp shell;
  shell.window("main")->with_state([](fw::headless::WindowState& s) { s.minimized = true; });
  shell.window("main")->fail("unminimize", "refused");  // one step failing stops none of the others
  shell.backend().clear_calls();

  show_main_window(shell.handle());

  EXPECT_EQ(calls_of(shell, "main"), (std::vector<std::string>{"show", "unminimize", "set_focus"}));
  EXPECT_TRUE(shell.window("main")->state().visible);
  EXPECT_TRUE(shell.window("main")->state().focused);
}

TEST(ShowMainWindow, LogsWhenThereIsNoMainWindow) {
  ShellApp shell;
  // With quitting set, the close is not turned into a hide, so the main window is really gone when
  // show_main_window looks for it.
  shell.state->quitting = true;
  shell.backend().request_close("main");
  LogCapture log("quillmere_lib::main_window");
  show_main_window(shell.handle());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"error no main window to show"});
}

// One monitor and the sizes, in logical units, that the expanded layout must give on it; nullopt
// stands for a failed search for a monitor.
struct ExpandedCase {
  const char* name;
  std::optional<fw::Monitor> monitor;
  fw::LogicalSize size, min_size;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const ExpandedCase& c, std::ostream* os) { *os << c.name; }

class ExpandedLayout : public testing::TestWithParam<ExpandedCase> {};

TEST_P(ExpandedLayout, SizedFromTheWorkArea) {
  const ExpandedCase& c = GetParam();
  ShellApp shell;
  shell.backend().set_monitor(c.monitor);
  shell.backend().clear_calls();

  set_main_layout(shell.handle(), true);

  const auto state = shell.window("main")->state();
  EXPECT_TRUE(state.resizable);
  // The scaled sizes come from floating-point arithmetic, so they are compared with a tolerance.
  EXPECT_NEAR(state.size.width, c.size.width, 1e-9);
  EXPECT_NEAR(state.size.height, c.size.height, 1e-9);
  ASSERT_TRUE(state.min_size);
  EXPECT_NEAR(state.min_size->width, c.min_size.width, 1e-9);
  EXPECT_NEAR(state.min_size->height, c.min_size.height, 1e-9);
  auto calls = calls_of(shell, "main");
  // Stops the test here if the count differs, because the lines below index up to calls[5].
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0], "is_resizable");
  EXPECT_EQ(calls[1], "current_monitor");
  EXPECT_EQ(calls[2], "set_resizable(true)");
  EXPECT_TRUE(calls[3].starts_with("set_size("));
  EXPECT_TRUE(calls[4].starts_with("set_min_size("));
  EXPECT_EQ(calls[5], "center");
}

// At scale 1.5 the work area is 1280 by 693.3 logical units; the expected 1152 by 624 is 90
// percent of that, and the minimum 921.6 by 499.2 is 80 percent of the size. At scale 1.0, 90
// percent would be 1728 by 936, and the expected size is the smaller 1280 by 832, the same as with
// no monitor.
INSTANTIATE_TEST_SUITE_P(
    Monitors, ExpandedLayout,
    testing::Values(ExpandedCase{"full_hd", fw::Monitor{{0, 0}, {1920, 1040}, 1.0}, {1280, 832}, {940, 640}},
                    ExpandedCase{"full_hd_scaled", fw::Monitor{{0, 0}, {1920, 1040}, 1.5},
                                 {1152, 624}, {921.6, 499.2}},
                    ExpandedCase{"no_monitor", std::nullopt, {1280, 832}, {940, 640}}),
    [](const testing::TestParamInfo<ExpandedCase>& info) { return std::string(info.param.name); });

// The window's resizable flag is the record of which layout is in force. When it already matches
// the request, the query is the sole call, so a size the user chose survives a repeated request.
TEST(MainLayout, ResizabilityMarksTheLayoutAlreadyApplied) {
  struct Case {
    bool resizable;
    bool expanded;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    ShellApp shell;
    shell.window("main")->with_state([&](fw::headless::WindowState& s) {
      s.resizable = c.resizable;
      s.size = {1000, 700};  // the user's own size
    });
    shell.backend().clear_calls();
    set_main_layout(shell.handle(), c.expanded);
    EXPECT_EQ(calls_of(shell, "main"), std::vector<std::string>{"is_resizable"}) << c.expanded;
    EXPECT_EQ(shell.window("main")->state().size, (fw::LogicalSize{1000, 700}));
  }
}

// A failed query makes a compact request do nothing, while an expanded request still goes through.
TEST(MainLayout, AFailedResizableQueryCountsAsCompact) {
  ShellApp shell;
  shell.window("main")->fail("is_resizable", "gone");
  shell.backend().clear_calls();
  set_main_layout(shell.handle(), false);
  EXPECT_EQ(calls_of(shell, "main"), std::vector<std::string>{"is_resizable"});
  set_main_layout(shell.handle(), true);
  EXPECT_TRUE(shell.window("main")->state().resizable);
}

TEST(MainLayout, CompactLeavesMaximizedAndFullScreenFixedAndCentred) {
  ShellApp shell;
  set_main_layout(shell.handle(), true);
  shell.window("main")->with_state([](fw::headless::WindowState& s) {
    s.maximized = true;
    s.fullscreen = true;
  });
  shell.window("main")->fail("set_fullscreen", "refused");  // ignored
  shell.backend().clear_calls();

  set_main_layout(shell.handle(), false);

  // The minimum is cleared before the resize because 420 by 560 lies below the expanded minimum of
  // 940 by 640. Centring comes last, when the final size is known.
  EXPECT_EQ(calls_of(shell, "main"),
            (std::vector<std::string>{"is_resizable", "set_fullscreen(false)", "unmaximize", "set_min_size(none)",
                                      "set_size(420,560)", "set_resizable(false)", "center"}));
  const auto state = shell.window("main")->state();
  EXPECT_FALSE(state.maximized);
  EXPECT_FALSE(state.resizable);
  EXPECT_EQ(state.min_size, std::nullopt);
  EXPECT_EQ(state.size, (fw::LogicalSize{420, 560}));
  // Centred on the 1920 × 1040 work area.
  EXPECT_EQ(state.position, (fw::PhysicalPosition{750, 240}));
}

TEST(MainLayout, NothingWithoutAMainWindow) {
  ShellApp shell;
  shell.state->quitting = true;
  shell.backend().request_close("main");
  shell.backend().clear_calls();
  set_main_layout(shell.handle(), true);
  // Looks at the unfiltered list, so even a monitor query would fail the test.
  EXPECT_TRUE(shell.backend().calls().empty());
}

TEST(WindowEvents, CloseHidesMainAndToastUnlessQuitting) {
  struct Case {
    const char* label;
    bool quitting;
    bool prevented;
  } cases[] = {
      {"main", false, true},
      {"incoming-call", false, true},
      {"main", true, false},
      {"incoming-call", true, false},
      {"other", false, false},
  };
  for (const Case& c : cases) {
    ShellApp shell;
    // The toast is built for a waiting ring, so the ring must be pushed before refresh_toast.
    shell.state->push_ring(ring("r1"));
    refresh_toast(shell.handle());  // builds the toast, shown
    ASSERT_TRUE(shell.handle().window_builder("other", "other.html").build().ok());
    show_main_window(shell.handle());
    // Showing one window can hide another, so visibility is forced here; a false value below then
    // comes from the close.
    shell.window(c.label)->with_state([](fw::headless::WindowState& s) { s.visible = true; });
    shell.state->quitting = c.quitting;

    const bool prevented = shell.backend().request_close(c.label);

    EXPECT_EQ(prevented, c.prevented) << c.label << " quitting=" << c.quitting;
    const auto state = shell.window(c.label)->state();
    EXPECT_EQ(state.destroyed, !c.prevented) << c.label;
    EXPECT_FALSE(state.visible) << c.label;
    // A destroyed window can no longer be looked up through the app handle, though the test helper
    // still gives its last state.
    EXPECT_EQ(shell.handle().get_window(c.label).has_value(), c.prevented) << c.label;
  }
}

// The close is prevented even when the hide that replaces it fails, so the window is kept and can
// be shown again later.
TEST(WindowEvents, AFailedHideStillKeepsTheWindow) {
  ShellApp shell;
  shell.window("main")->fail("hide", "refused");
  EXPECT_TRUE(shell.backend().request_close("main"));
  EXPECT_TRUE(shell.handle().get_window("main"));
}

TEST(WindowEvents, FocusHandsTheRingBetweenTheToastAndThePages) {
  ShellApp shell;
  LogCapture log("quillmere_lib");
  shell.state->push_ring(ring("r1"));
  // With the main window in front, the waiting ring belongs to the pages; the toast comes into
  // play when focus leaves.
  show_main_window(shell.handle());

  shell.backend().focus("main", false);  // to another program
  auto toast = shell.window("incoming-call");
  ASSERT_TRUE(toast);
  EXPECT_TRUE(toast->state().visible);

  shell.backend().focus("main", true);
  EXPECT_FALSE(toast->state().visible);

  shell.backend().focus("main", false);
  EXPECT_TRUE(toast->state().visible);
  // The toast has been shown twice by now, yet it holds exactly one event.
  EXPECT_EQ(toast->events(), (std::vector<fw::headless::EmittedEvent>{{"ring:incoming", to_json(ring("r1"))}}));

  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "info main window lost focus; offering any waiting ring on the toast",
                             "info main window focused; toast handed to the in-app UI",
                             "info main window lost focus; offering any waiting ring on the toast",
                         }));
}

// Focus changes on the toast itself must cause no window calls; otherwise clicking the toast could
// hide the ring it offers.
TEST(WindowEvents, FocusOfOtherWindowsIsIgnored) {
  ShellApp shell;
  shell.state->push_ring(ring("r1"));
  refresh_toast(shell.handle());
  auto toast = shell.window("incoming-call");
  shell.backend().clear_calls();
  shell.backend().focus("incoming-call", true);
  shell.backend().focus("incoming-call", false);
  EXPECT_TRUE(shell.backend().calls().empty());
  EXPECT_TRUE(toast->state().visible);
}

}  // namespace
}  // namespace quillmere
