/*
 * Sends tray clicks and menu choices through a headless backend and checks their effect on the
 * main window, the quitting flag and the exit code. TrayApp wires the real window-event handler
 * and tray to a shared AppState, so a test can act through the backend and then read the state
 * directly. Quitting needs a running event loop, so that test runs it on a second thread.
 */
#include "tray_handlers.h"

#include <gtest/gtest.h>

#include "setup.h"
#include "shell_app.h"

namespace quillmere {
namespace {

using fw::MouseButton;
using fw::MouseButtonState;
using fw::TrayIconEvent;
using fw::TrayIconEventKind;

// The shell with its tray, started at login so the main window is hidden.
struct TrayApp {
  test::TempDataHome data_home;
  // Must be declared before app: members are initialized in declaration order, and the setup
  // lambda run while app is built reads state.
  std::shared_ptr<AppState> state = std::make_shared<AppState>();
  fw::test::HeadlessApp app = fw::test::build_headless_app([this](fw::AppBuilder& b) {
    b.manage(state);
    b.on_window_event(on_window_event);
  });
  TrayApp() {
    auto tray = build_tray(app.handle());
    // A constructor cannot use the fatal ASSERT macros because they return a value-less result, so
    // a failed tray build is recorded and the test goes on.
    if (!tray) ADD_FAILURE() << tray.error();
  }
  bool main_visible() const { return app.window("main")->state().visible; }
};

// One click arrives as a press and a release. Acting on the release alone makes it count once, and
// the other event kinds must do nothing even when they carry Left and Up.
TEST(TrayIcon, OnlyTheReleaseOfALeftClickShowsTheMainWindow) {
  struct Case {
    TrayIconEvent event;
    bool shows;
  };
  const std::vector<Case> cases = {
      {{TrayIconEventKind::Click, MouseButton::Left, MouseButtonState::Up}, true},
      {{TrayIconEventKind::Click, MouseButton::Left, MouseButtonState::Down}, false},
      {{TrayIconEventKind::Click, MouseButton::Right, MouseButtonState::Up}, false},
      {{TrayIconEventKind::Click, MouseButton::Right, MouseButtonState::Down}, false},
      {{TrayIconEventKind::Click, MouseButton::Middle, MouseButtonState::Up}, false},
      {{TrayIconEventKind::DoubleClick, MouseButton::Left, MouseButtonState::Up}, false},
      {{TrayIconEventKind::Enter, MouseButton::Left, MouseButtonState::Up}, false},
      {{TrayIconEventKind::Move, MouseButton::Left, MouseButtonState::Up}, false},
      {{TrayIconEventKind::Leave, MouseButton::Left, MouseButtonState::Up}, false},
  };
  for (const auto& c : cases) {
    // A new shell for each case, since a main window shown by one event would still be visible for
    // the next.
    TrayApp shell;
    shell.app.backend->clear_calls();
    shell.app.backend->tray_icon_event(kTrayId, c.event);
    EXPECT_EQ(shell.main_visible(), c.shows) << static_cast<int>(c.event.kind) << " "
                                            << static_cast<int>(c.event.button) << " "
                                            << static_cast<int>(c.event.button_state);
    const auto calls = shell.app.backend->calls();
    // The menu belongs to the right button alone.
    const bool right_release = c.event.kind == TrayIconEventKind::Click && c.event.button == MouseButton::Right &&
                               c.event.button_state == MouseButtonState::Up;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "quillmere-tray.open_menu"), right_release ? 1 : 0);
  }
}

TEST(TrayMenu, OpenShowsTheMainWindow) {
  TrayApp shell;
  // The window is now both hidden and minimized, so showing it is not enough: open must also
  // restore it and give it focus.
  shell.app.window("main")->with_state([](fw::headless::WindowState& s) { s.minimized = true; });
  shell.app.backend->choose(kTrayId, "open");
  EXPECT_TRUE(shell.main_visible());
  EXPECT_FALSE(shell.app.window("main")->state().minimized);
  EXPECT_TRUE(shell.app.window("main")->state().focused);
  EXPECT_FALSE(shell.state->quitting.load());
}

TEST(TrayMenu, QuitSetsQuittingExitsZeroAndLetsTheWindowsClose) {
  TrayApp shell;
  // Gives the shell a second window, so the close checks below cover more than the main one. It
  // comes before the thread starts because a fatal return after that would leave the thread
  // unjoined.
  ASSERT_TRUE(fw::test::build_toast(shell.app.handle()));
  std::thread loop([&] { (void)shell.app.app.run(); });
  while (!shell.app.backend->loop_running()) std::this_thread::yield();

  shell.app.backend->choose(kTrayId, "quit");
  // Returns only once quit has ended the event loop, so the exit code read afterwards is final.
  loop.join();
  EXPECT_TRUE(shell.state->quitting.load());
  EXPECT_EQ(shell.app.backend->exit_code(), 0);
  // Closing is no longer turned into hiding.
  EXPECT_FALSE(shell.app.backend->request_close("main"));
  EXPECT_FALSE(shell.app.backend->request_close("incoming-call"));
}

// Ids are matched exactly: a capital letter or a trailing space makes them unknown. An unknown id
// must cause no backend call and leave the exit code unset, which differs from an exit with 0.
TEST(TrayMenu, OtherIdsAreIgnored) {
  TrayApp shell;
  shell.app.backend->clear_calls();
  for (const char* id : {"", "Open", "quit ", "exit"}) shell.app.backend->choose(kTrayId, id);
  EXPECT_TRUE(shell.app.backend->calls().empty());
  EXPECT_FALSE(shell.state->quitting.load());
  EXPECT_FALSE(shell.app.backend->exit_code().has_value());
}

}  // namespace
}  // namespace quillmere
