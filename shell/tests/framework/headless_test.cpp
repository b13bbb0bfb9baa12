/*
 * Pins down how the headless backend stands in for a desktop, so that tests built on it can rely
 * on its threading and window state. Without a loop, a posted task runs at once and counts as
 * being on the main thread; with one, tasks and window events move to the thread inside run_loop.
 * Windows are created through the backend, driven through the returned interface and inspected
 * through the state that the backend keeps under their label. Handlers passed at creation receive
 * the events, and their return value answers a close request.
 */
#include "fw/headless.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace fw::headless {
namespace {

// Windows start hidden because the focus and show tests below depend on that first state.
WindowConfig config_for(std::string label, LogicalSize size = {420, 560}) {
  WindowConfig config;
  config.label = std::move(label);
  config.size = size;
  config.visible = false;
  return config;
}

// Ignores events; returning false means a close request is not prevented.
bool no_events(WindowEventKind, bool) { return false; }

// post returns only after the task has run, so ran can be read straight away. The main-thread
// status belongs to the task: the same thread loses it once the task ends.
TEST(HeadlessLoop, WithoutALoopTasksRunAtOnceAndCountAsMain) {
  HeadlessBackend backend;
  bool ran = false;
  bool main_inside = false;
  backend.post([&] {
    ran = true;
    main_inside = backend.is_main_thread();
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(main_inside);
  EXPECT_FALSE(backend.is_main_thread());
}

// Four threads post 200 tasks each, so a total of 800 shows that none was lost and no increment
// collided.
TEST(HeadlessLoop, WithoutALoopTasksFromManyThreadsRunOneAtATime) {
  HeadlessBackend backend;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  int total = 0;  // unguarded on purpose: only serialised tasks touch it
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        backend.post([&] {
          // fetch_add returns the count before adding, so anything but zero means another task was
          // still inside.
          if (inside.fetch_add(1) != 0) overlapped = true;
          ++total;
          inside.fetch_sub(1);
        });
      }
    });
  }
  // The joins also make the plain int readable here, as all writes to it have then finished.
  for (auto& t : threads) t.join();
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(total, 800);
}

TEST(HeadlessLoop, RunsPostedTasksInOrderOnTheLoopThreadUntilExit) {
  HeadlessBackend backend;
  std::vector<std::string> order;
  std::thread poster;
  // run_loop turns the calling thread into the loop thread, so its id is taken here.
  const auto loop_thread = std::this_thread::get_id();
  std::atomic<bool> others_on_loop{true};
  const int code = backend.run_loop([&] {
    order.push_back("ready");
    poster = std::thread([&] {
      for (const char* name : {"a", "b", "c"}) {
        // name is copied because the loop variable may have moved on before the task runs; the
        // other captures are locals that outlive run_loop.
        backend.post([&, name] {
          order.emplace_back(name);
          if (std::this_thread::get_id() != loop_thread) others_on_loop = false;
        });
      }
      // Posted rather than called directly, so it queues behind a, b and c and can't end the loop
      // before them.
      backend.post([&] { backend.exit(4); });
    });
  });
  poster.join();
  EXPECT_EQ(code, 4);
  EXPECT_EQ(order, (std::vector<std::string>{"ready", "a", "b", "c"}));
  EXPECT_TRUE(others_on_loop);
  EXPECT_FALSE(backend.loop_running());
  EXPECT_EQ(backend.exit_code(), 4);
}

// The early exit is remembered: run_loop returns its code without calling the ready callback.
TEST(HeadlessLoop, AnExitBeforeTheLoopEndsItBeforeItBegins) {
  HeadlessBackend backend;
  backend.exit(2);
  bool ready_ran = false;
  EXPECT_EQ(backend.run_loop([&] { ready_ran = true; }), 2);
  EXPECT_FALSE(ready_ran);
}

TEST(HeadlessWindows, CenterUsesTheWorkAreaInPhysicalPixels) {
  struct Case {
    Monitor monitor;
    LogicalSize size;
    PhysicalPosition expected;
  };
  // Position is the work area's origin plus half the space left after scaling the window. In the
  // second row 420 x 560 at 1.5 becomes 630 x 840, so x = (2880 - 630) / 2 = 1125 and y = (1560 -
  // 840) / 2 = 360. In the third the width fills the area, so x stays at the origin, 1920, and y =
  // 40 + (984 - 832) / 2 = 116.
  const std::vector<Case> cases = {
      {{{0, 0}, {1920, 1040}, 1.0}, {420, 560}, {750, 240}},
      {{{0, 0}, {2880, 1560}, 1.5}, {420, 560}, {1125, 360}},
      {{{1920, 40}, {1280, 984}, 1.0}, {1280, 832}, {1920, 116}},
  };
  for (const auto& c : cases) {
    HeadlessBackend backend;
    backend.set_monitor(c.monitor);
    auto made = backend.create_window(config_for("main", c.size), no_events);
    ASSERT_TRUE(made.ok());
    ASSERT_TRUE(made.value()->center().ok());
    EXPECT_EQ(backend.window("main")->state().position, c.expected);
  }
}

// A missing monitor doesn't stop a window from being created; only centring it fails.
TEST(HeadlessWindows, WithoutAMonitorCenterFailsAndTheMonitorIsNone) {
  HeadlessBackend backend;
  backend.set_monitor(std::nullopt);
  auto made = backend.create_window(config_for("main"), no_events);
  ASSERT_TRUE(made.ok());
  EXPECT_FALSE(made.value()->center().ok());
  EXPECT_EQ(made.value()->current_monitor(), std::nullopt);
}

TEST(HeadlessWindows, OperationsChangeTheStateADesktopWould) {
  HeadlessBackend backend;
  auto made = backend.create_window(config_for("main"), no_events);
  ASSERT_TRUE(made.ok());
  auto& w = *made.value();
  auto window = backend.window("main");
  // Sets the flags directly, so that unminimize and unmaximize have something to undo.
  window->with_state([](WindowState& s) {
    s.minimized = true;
    s.maximized = true;
  });

  // Focusing a hidden window is refused and changes nothing, which is why show comes first below.
  auto hidden_focus = w.set_focus();
  ASSERT_FALSE(hidden_focus.ok());
  EXPECT_EQ(hidden_focus.error(), "window `main` is hidden");
  EXPECT_FALSE(window->state().focused);

  ASSERT_TRUE(w.show().ok());
  ASSERT_TRUE(w.unminimize().ok());
  ASSERT_TRUE(w.set_focus().ok());
  ASSERT_TRUE(w.unmaximize().ok());
  ASSERT_TRUE(w.set_resizable(true).ok());
  ASSERT_TRUE(w.set_min_size(LogicalSize{940, 640}).ok());
  // s is a copy, so it has to be fetched again after hide.
  auto s = window->state();
  EXPECT_TRUE(s.visible && s.focused && s.resizable);
  EXPECT_FALSE(s.minimized || s.maximized);
  EXPECT_EQ(s.min_size, (LogicalSize{940, 640}));

  // Hiding also takes the focus away; a hidden window never keeps it here.
  ASSERT_TRUE(w.hide().ok());
  s = window->state();
  EXPECT_FALSE(s.visible || s.focused);
}

// The failure stays in force for repeated calls until nullopt clears it. Failed calls are logged
// too, so the list holds three shows although only the last succeeded.
TEST(HeadlessWindows, InjectedFailuresLastUntilCleared) {
  HeadlessBackend backend;
  auto made = backend.create_window(config_for("main"), no_events);
  ASSERT_TRUE(made.ok());
  auto window = backend.window("main");
  window->fail("show", "refused by the window system");
  auto shown = made.value()->show();
  ASSERT_FALSE(shown.ok());
  EXPECT_EQ(shown.error(), "refused by the window system");
  EXPECT_FALSE(made.value()->show().ok());
  EXPECT_FALSE(window->state().visible);

  window->fail("show", std::nullopt);
  EXPECT_TRUE(made.value()->show().ok());
  EXPECT_EQ(backend.calls(), (std::vector<std::string>{"main.create", "main.show", "main.show", "main.show"}));
}

// As on the desktop, a focus event arrives once the window's focus state is
// what the event reports: a handler that asks the window sees it.
TEST(HeadlessEvents, FocusEventsArriveAfterTheStateTheyReport) {
  HeadlessBackend backend;
  // Declared before the window is created because the handler captures it by reference. It is
  // filled before the first event is fired, as the handler dereferences it.
  std::shared_ptr<WindowBackend> window;
  std::vector<std::pair<bool, bool>> seen;  // reported, queried in the handler
  auto made = backend.create_window(config_for("main"), [&](WindowEventKind kind, bool focused) {
    // If the query fails, the opposite of the reported value is recorded, so a failure can't pass
    // as a match.
    if (kind == WindowEventKind::Focused) seen.emplace_back(focused, window->is_focused().value_or(!focused));
    return false;
  });
  ASSERT_TRUE(made.ok());
  window = made.value();
  backend.focus("main", true);
  backend.focus("main", false);
  backend.focus("main", true);
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}, {true, true}}));
}

TEST(HeadlessEvents, FiredFromAnotherThreadWhileTheLoopRunsArriveOnTheLoop) {
  HeadlessBackend backend;
  const auto loop_thread = std::this_thread::get_id();
  std::vector<std::pair<WindowEventKind, bool>> seen;
  bool all_on_loop = true;
  auto sink = [&](WindowEventKind kind, bool focused) {
    if (std::this_thread::get_id() != loop_thread) all_on_loop = false;
    seen.emplace_back(kind, focused);
    // Answers true only to the close request, which request_close then returns to the thread that
    // asked.
    return kind == WindowEventKind::CloseRequested;
  };
  std::thread tester;
  bool prevented = false;
  backend.run_loop([&] {
    ASSERT_TRUE(backend.create_window(config_for("main"), sink).ok());
    // Events are fired from a second thread because the loop occupies this one. request_close has
    // to bring back an answer given on the loop thread, so exit follows only after that.
    tester = std::thread([&] {
      backend.focus("main", true);
      prevented = backend.request_close("main");
      backend.exit(0);
    });
  });
  // After the join, prevented, written by the other thread, can be read without a lock.
  tester.join();
  EXPECT_TRUE(prevented);
  EXPECT_TRUE(all_on_loop);
  // A close request has no focus to report, so its flag is false.
  EXPECT_EQ(seen, (std::vector<std::pair<WindowEventKind, bool>>{{WindowEventKind::Focused, true},
                                                                 {WindowEventKind::CloseRequested, false}}));
  EXPECT_TRUE(backend.window("main")->state().focused);
}

}  // namespace
}  // namespace fw::headless
