// The gtk backend on a real X display with a window manager (run through
// scripts/with-display): what the headless backend records, the window
// system must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <vector>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "fw/app.h"
#include "fw/runtime.h"

#include <boost/asio/post.hpp>
#include "../../framework/gtk/page_source.h"
#include "../framework/test_windows.h"
#include "private_folders.h"
#include "x11_probe.h"

namespace fw {
namespace {

using display_test::field;
using display_test::run_command;
using display_test::wait_for;
using display_test::wait_until_viewable;
using display_test::window_info;

// Runs the application on the gtk backend; `drive` runs on a worker thread
// once setup is reached and must end with app.exit(code). Returns the code.
Result<int> run_with_worker(AppBuilder& builder, const std::function<void(const AppHandle&)>& drive) {
  display_test::use_private_folders();
  // Declared outside the setup handler so that it can be joined after the loop has ended.
  std::thread worker;
  builder.setup([&](AppHandle& app) -> Result<void> {
    // The handle is copied, since the setup parameter is only a reference. `drive` is captured by
    // reference and stays valid because the worker is joined before this function returns.
    worker = std::thread([&, app] { drive(app); });
    return {};
  });
  auto app = builder.build(test::test_context());
  if (!app) return Error{app.error()};
  auto code = app.value().run();
  // Not joinable when setup was not reached, and joining then would throw.
  if (worker.joinable()) worker.join();
  return code;
}

// What the worker saw, checked on the test thread after the loop ended.
struct Observed {
  // Left empty when a query failed, so that a failure is not mistaken for false.
  std::optional<bool> visible_at_start, resizable_at_start, visible_after_show;
  bool main_viewable = false;
  std::string main_info, main_hints;
  std::optional<Monitor> monitor;
  bool toast_built = false;
  bool toast_viewable = false;
  std::string toast_info, toast_state;
};

// Keeps three outcomes apart: true, false and no answer. A failed is_visible() gives an empty
// optional, which does not equal the expected false, so the test fails as it should.
std::optional<bool> value_of(const Result<bool>& r) { return r.ok() ? std::optional<bool>(r.value()) : std::nullopt; }

// Runs on the worker. The starting state is read before show() changes it, and the toast gets its
// position before it is shown. Results are only stored here; the test thread judges them once the
// loop is over.
void observe(const AppHandle& app, Observed& seen) {
  Window main = *app.get_window("main");
  seen.visible_at_start = value_of(main.is_visible());
  seen.resizable_at_start = value_of(main.is_resizable());
  (void)main.show();
  seen.main_viewable = wait_until_viewable("Quillmere");
  seen.visible_after_show = value_of(main.is_visible());
  seen.main_info = window_info("Quillmere");
  seen.main_hints = run_command("xprop -name Quillmere WM_NORMAL_HINTS");
  seen.monitor = main.current_monitor();

  auto toast = test::build_toast(app);
  seen.toast_built = toast.ok();
  if (toast.ok()) {
    (void)toast.value().set_position({1564, 16});
    (void)toast.value().show();
    (void)toast.value().set_always_on_top(true);
    seen.toast_viewable = wait_until_viewable("Incoming call");
    // The window manager places the window just after mapping it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    seen.toast_info = window_info("Incoming call");
    seen.toast_state = run_command("xprop -name 'Incoming call' _NET_WM_STATE");
  }
  // A code other than zero, so the test can tell that the value given to exit() is the one run()
  // returns.
  app.exit(5);
}

TEST(GtkBackend, ShowsTheConfiguredWindowAndTheToastAsAsked) {
  Observed seen;
  AppBuilder builder(make_default_backend());
  auto code = run_with_worker(builder, [&](const AppHandle& app) { observe(app, seen); });
  ASSERT_TRUE(code.ok()) << code.error();
  EXPECT_EQ(code.value(), 5);

  EXPECT_EQ(seen.visible_at_start, false);
  EXPECT_EQ(seen.resizable_at_start, false);
  ASSERT_TRUE(seen.main_viewable) << seen.main_info;
  EXPECT_EQ(seen.visible_after_show, true);
  EXPECT_EQ(field(seen.main_info, "Width"), 420) << seen.main_info;
  EXPECT_EQ(field(seen.main_info, "Height"), 560) << seen.main_info;
  // A window that cannot be resized tells the window manager so by equal minimum and maximum
  // sizes, here both the configured 420 by 560.
  EXPECT_NE(seen.main_hints.find("minimum size: 420 by 560"), std::string::npos) << seen.main_hints;
  EXPECT_NE(seen.main_hints.find("maximum size: 420 by 560"), std::string::npos) << seen.main_hints;
  ASSERT_TRUE(seen.monitor.has_value());
  EXPECT_EQ(seen.monitor->scale_factor, 1.0);
  EXPECT_EQ(seen.monitor->work_area_size, (PhysicalSize{1920, 1080}));

  ASSERT_TRUE(seen.toast_built);
  ASSERT_TRUE(seen.toast_viewable) << seen.toast_info;
  // The toast sits at the right edge of the 1920 pixel work area: 1564 + 340 of width leaves 16,
  // the same distance as from the top.
  EXPECT_EQ(field(seen.toast_info, "Absolute upper-left X"), 1564) << seen.toast_info;
  EXPECT_EQ(field(seen.toast_info, "Absolute upper-left Y"), 16) << seen.toast_info;
  EXPECT_EQ(field(seen.toast_info, "Width"), 340) << seen.toast_info;
  EXPECT_EQ(field(seen.toast_info, "Height"), 132) << seen.toast_info;
  EXPECT_NE(seen.toast_state.find("_NET_WM_STATE_ABOVE"), std::string::npos) << seen.toast_state;
  EXPECT_NE(seen.toast_state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << seen.toast_state;
}

// The window-event handler's record, read by the worker while the loop runs.
struct EventLog {
  // Guards all the fields below, which the event handler and the worker both touch.
  std::mutex mutex;
  std::vector<std::pair<WindowEventKind, bool>> events;
  // For each focus event: whether the window's own query agreed with it
  // inside the handler.
  std::vector<bool> focus_state_agreed;
  // While false, the handler turns close requests into hiding. The worker sets it before the
  // second close.
  bool allow_close = false;

  // Looks through everything recorded since the start, so an event from an earlier step counts
  // too. The focus flag matters only for Focused: saw(Focused, false) needs a focus loss, while
  // saw(Destroyed) ignores the flag.
  bool saw(WindowEventKind kind, bool focused = false) {
    std::lock_guard lock(mutex);
    for (const auto& e : events) {
      if (e.first == kind && (kind != WindowEventKind::Focused || e.second == focused)) return true;
    }
    return false;
  }
};

// Everything starts as false, so a step the worker did not reach counts as failed.
struct EventsObserved {
  bool viewable = false, focus_gained = false, close_requested = false, hidden_after_close = false;
  bool still_listed_after_close = false, minimized = false, focus_lost = false, unminimized = false;
  bool destroyed = false, gone_from_list = false;
  bool document_committed = false;
};

// Takes the main window through its life in a fixed order: shown, focused, closed but only hidden,
// shown again, minimised, restored, and finally closed for good. Each step waits for its effect
// before the next begins, since the window manager acts in its own time.
void drive_events(const AppHandle& app, EventLog& log, EventsObserved& seen) {
  Window main = *app.get_window("main");
  (void)main.show();
  seen.viewable = wait_until_viewable("Quillmere");
  // The window's first page load commits a document.
  seen.document_committed = wait_for([&] { return log.saw(WindowEventKind::DocumentCommitted); });
  const std::string id = run_command("xdotool search --name '^Quillmere$' | head -n1");
  // xdotool ends its answer with a newline, which would split the commands built from it. The same
  // id serves to the end, as hiding and minimising keep the window.
  const std::string wid = id.substr(0, id.find('\n'));

  run_command("xdotool windowactivate --sync " + wid);
  // Waits for both the event and the window's own answer, which may not change at the same moment.
  seen.focus_gained = wait_for([&] { return log.saw(WindowEventKind::Focused, true) && main.is_focused().value_or(false); });

  // The window manager's close key sends the close request.
  run_command("xdotool key alt+F4");
  seen.close_requested = wait_for([&] { return log.saw(WindowEventKind::CloseRequested); });
  // A failed query counts as still visible, so an error cannot pass for a hidden window. The
  // minimised checks below choose their fallbacks in the same way.
  seen.hidden_after_close = wait_for([&] { return !main.is_visible().value_or(true); });
  // A close that was prevented must leave the window known to the application, or it could not be
  // shown again.
  seen.still_listed_after_close = app.get_window("main").has_value();

  (void)main.show();
  wait_until_viewable("Quillmere");
  // Made active first, so that minimising has a focus to take away.
  run_command("xdotool windowactivate --sync " + wid);
  run_command("xdotool windowminimize --sync " + wid);
  seen.minimized = wait_for([&] { return main.is_minimized().value_or(false); });
  seen.focus_lost = wait_for([&] { return log.saw(WindowEventKind::Focused, false); });
  (void)main.unminimize();
  seen.unminimized = wait_for([&] { return !main.is_minimized().value_or(true); });

  {
    std::lock_guard lock(log.mutex);
    // Must be set before the second close key, or the handler would hide the window again and
    // Destroyed would not come.
    log.allow_close = true;
  }
  run_command("xdotool windowactivate --sync " + wid);
  run_command("xdotool key alt+F4");
  seen.destroyed = wait_for([&] { return log.saw(WindowEventKind::Destroyed); });
  // Read once without waiting, so the window has to be off the list by the time Destroyed has been
  // seen.
  seen.gone_from_list = !app.get_window("main").has_value();
  app.exit(0);
}

TEST(GtkBackend, DeliversFocusAndCloseRequestsFromTheWindowManager) {
  EventLog log;
  EventsObserved seen;
  AppBuilder builder(make_default_backend());
  builder.on_window_event([&](const Window& w, const WindowEvent& e) {
    // A failed query falls back to the opposite of the event and so counts as disagreement. For a
    // focus gain it gives false, which does not equal true. The query runs before the lock is
    // taken.
    const bool agreed = e.kind != WindowEventKind::Focused || w.is_focused().value_or(!e.focused) == e.focused;
    std::lock_guard lock(log.mutex);
    log.events.emplace_back(e.kind, e.focused);
    if (e.kind == WindowEventKind::Focused) log.focus_state_agreed.push_back(agreed);
    if (e.kind == WindowEventKind::CloseRequested && !log.allow_close) {
      e.prevent_close();
      (void)w.hide();
    }
  });
  auto code = run_with_worker(builder, [&](const AppHandle& app) { drive_events(app, log, seen); });
  ASSERT_TRUE(code.ok()) << code.error();
  EXPECT_EQ(code.value(), 0);

  ASSERT_TRUE(seen.viewable);
  EXPECT_TRUE(seen.document_committed);
  EXPECT_TRUE(seen.focus_gained);
  EXPECT_TRUE(seen.close_requested);
  EXPECT_TRUE(seen.hidden_after_close);
  EXPECT_TRUE(seen.still_listed_after_close);
  EXPECT_TRUE(seen.minimized);
  EXPECT_TRUE(seen.focus_lost);
  EXPECT_TRUE(seen.unminimized);
  EXPECT_TRUE(seen.destroyed);
  EXPECT_TRUE(seen.gone_from_list);
  // The handler's own is_focused() already tells what each focus event reports.
  EXPECT_FALSE(log.focus_state_agreed.empty());
  // Counts the disagreements. The list must also be non-empty, since an empty one would give zero
  // without having checked anything.
  EXPECT_EQ(std::count(log.focus_state_agreed.begin(), log.focus_state_agreed.end(), false), 0);
}

// Quitting while a background task is blocked (a request waiting for its
// time-out): by the time run() returns, the window system has unmapped the
// window, and the blocked task has not held the loop's end up.
TEST(GtkBackend, TheLoopsEndUnmapsTheWindowsWithoutWaitingForBlockedTasks) {
  display_test::use_private_folders();
  std::promise<void> release;
  // Shared so that the task can keep a copy of its own instead of a reference to a local.
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> task_done{false};
  bool viewable_before = false;
  std::thread worker;
  AppBuilder builder(make_default_backend());
  builder.setup([&](AppHandle& app) -> Result<void> {
    worker = std::thread([&, app] {
      (void)app.get_window("main")->show();
      viewable_before = wait_until_viewable("Quillmere");
      // Occupies the blocking pool until the test releases it, and is posted before exit() so that
      // the task is pending when the loop ends.
      asio::post(app.runtime().blocking_pool(), [&, released] {
        released.wait();
        task_done = true;
      });
      app.exit(0);
    });
    return {};
  });
  auto app = builder.build(test::test_context());
  ASSERT_TRUE(app.ok()) << app.error();
  auto code = app.value().run(BackgroundTasks::EndWithProcess);
  // Both facts are taken right after run() returns and before the release below; later, the task
  // could have finished and the result would prove nothing.
  const std::string info_at_return = window_info("Quillmere");
  const bool done_at_return = task_done.load();
  worker.join();
  // Released before the application goes, whose runtime then joins it.
  release.set_value();
  ASSERT_TRUE(code.ok()) << code.error();
  EXPECT_TRUE(viewable_before);
  // The answer has to say that the window is unmapped, so a reply that merely lacks the word for
  // viewable is not enough.
  EXPECT_NE(info_at_return.find("IsUnMapped"), std::string::npos) << info_at_return;
  EXPECT_FALSE(done_at_return);
}

// The scheme's answers come from a folder; nothing outside it is served.
TEST(PageSource, ServesFilesOfItsFolderOnly) {
  // A writable array, because mkdtemp() replaces the six X characters in place with the name it
  // made.
  char made[] = "/tmp/qm-pages-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  // The served folder lies one level down, so that secret.txt beside it is a real file that
  // "/../secret.txt" would reach.
  const std::filesystem::path root = std::filesystem::path(made) / "pages";
  std::filesystem::create_directories(root / "assets");
  std::ofstream(root / "index.html") << "<p>home</p>";
  std::ofstream(root / "assets" / "app.js") << "run()";
  std::ofstream(std::filesystem::path(made) / "secret.txt") << "secret";
  // A name inside the folder whose target lies outside. Checking the requested path alone would
  // not catch it.
  std::filesystem::create_symlink(std::filesystem::path(made) / "secret.txt", root / "link.txt");

  struct Case {
    std::string path;
    // Empty when the source must give no answer at all.
    std::optional<std::string> bytes;
    std::string mime;
  };
  // "/" stands for index.html. "/assets/../index.html" is refused although it would end inside the
  // folder, so a path with ".." gets nothing wherever it leads. A directory such as "/assets"
  // gives nothing either.
  const std::vector<Case> cases = {
      {"/", "<p>home</p>", "text/html"},
      {"/index.html", "<p>home</p>", "text/html"},
      {"/assets/app.js", "run()", "text/javascript"},
      {"/missing.html", std::nullopt, ""},
      {"/../secret.txt", std::nullopt, ""},
      {"/assets/../index.html", std::nullopt, ""},
      {"/link.txt", std::nullopt, ""},
      {"/assets", std::nullopt, ""},
  };
  auto source = gtk::directory_page_source(root);
  for (const auto& c : cases) {
    auto asset = source(c.path);
    // Asserted because the expected bytes are read below, which needs both sides to be present.
    ASSERT_EQ(asset.has_value(), c.bytes.has_value()) << c.path;
    if (asset) {
      EXPECT_EQ(asset->bytes, *c.bytes) << c.path;
      EXPECT_EQ(asset->mime, c.mime) << c.path;
    }
  }

  // The built-in page needs no folder. It answers for the index page and has nothing to give for a
  // script.
  auto placeholder = gtk::placeholder_page_source();
  ASSERT_TRUE(placeholder("/index.html").has_value());
  EXPECT_NE(placeholder("/index.html")->bytes.find("<title>Quillmere</title>"), std::string::npos);
  EXPECT_FALSE(placeholder("/app.js").has_value());
  std::filesystem::remove_all(made);
}

}  // namespace
}  // namespace fw
