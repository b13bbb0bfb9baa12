/*
 * Takes an app through its whole life on a headless backend: managed state, plugins, the build,
 * the event loop and its end. Most tests hand build_headless_app a lambda that configures the
 * AppBuilder; those that need a failing build or an early hold on the backend use AppBuilder
 * directly. The Run tests act from the setup hook, which run() calls, and the loop ends through
 * exit() or a setup error. Results are written to locals of the test body and read once run() has
 * returned and a started worker thread is joined.
 */
#include "fw/app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include <boost/asio/post.hpp>

#include "fw/runtime.h"
#include "fw/tray.h"
#include "headless_app.h"

namespace fw {
namespace {

using test::build_headless_app;

// Two unrelated types, so the state test can tell a lookup by type from one that returns whatever
// was registered.
struct Counter {
  int value = 0;
};
struct Label {
  std::string text;
};

// Compares addresses, not values: the handle and the invoke handler must both reach the very
// object the shared pointer owns, never a copy of it.
TEST(ManagedState, OneValuePerTypeReachedFromEveryHandler) {
  auto counter = std::make_shared<Counter>();
  Counter* seen_in_handler = nullptr;
  auto app = build_headless_app([&](AppBuilder& b) {
    b.manage(counter).manage(std::make_shared<Label>(Label{"quillmere"}));
    b.invoke_handler([&](const AppHandle& h, const Invoke&) -> std::optional<InvokeReply> {
      seen_in_handler = &h.state<Counter>();
      return Json(nullptr);
    });
  });

  EXPECT_EQ(&app.handle().state<Counter>(), counter.get());
  EXPECT_EQ(app.handle().state<Label>().text, "quillmere");
  ASSERT_TRUE(app.handle().dispatch(test::invoke("anything")).ok());
  EXPECT_EQ(seen_in_handler, counter.get());
}

// The builder is made inside the statement, so both manage() calls run in the death test's child
// process. The text is matched as a pattern against what that child writes to stderr.
TEST(ManagedStateDeathTest, SecondValueOfOneTypeStopsTheProgram) {
  EXPECT_DEATH(
      {
        AppBuilder builder(std::make_shared<headless::HeadlessBackend>());
        builder.manage(std::make_shared<Counter>());
        builder.manage(std::make_shared<Counter>());
      },
      "already managed");
}

TEST(ManagedStateDeathTest, AskingForAnUnmanagedTypeStopsTheProgram) {
  auto app = build_headless_app();
  EXPECT_DEATH((void)app.handle().state<Counter>(), "is not managed");
}

// Logs its name and whether the main window exists at that moment, then returns the outcome it was
// given. The log is held by reference, so a test must declare it before the app or builder that
// keeps the plugin.
class RecordingPlugin : public Plugin {
 public:
  RecordingPlugin(std::string name, std::vector<std::string>& log, Result<void> outcome = {})
      : name_(std::move(name)), log_(log), outcome_(std::move(outcome)) {}
  std::string name() const override { return name_; }
  Result<void> initialize(AppHandle& app) override {
    log_.push_back(name_ + (app.get_window("main") ? " after main" : " before main"));
    return outcome_;
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  Result<void> outcome_;
};

// One comparison checks two things: the positions show the registration order, and "before main"
// shows that get_window("main") still came back empty.
TEST(Build, PluginsInitialiseInRegistrationOrderBeforeTheWindowsExist) {
  std::vector<std::string> log;
  auto app = build_headless_app([&](AppBuilder& b) {
    b.plugin(std::make_shared<RecordingPlugin>("autostart", log));
    b.plugin(std::make_shared<RecordingPlugin>("single-instance", log));
  });
  EXPECT_EQ(log, (std::vector<std::string>{"autostart before main", "single-instance before main"}));
}

// The single log entry shows that the build stops at the first error: the plugin registered after
// the failing one is not initialised.
TEST(Build, AFailingPluginFailsTheBuild) {
  std::vector<std::string> log;
  AppBuilder builder(std::make_shared<headless::HeadlessBackend>());
  builder.plugin(std::make_shared<RecordingPlugin>("log", log, Error{"no folder"}));
  builder.plugin(std::make_shared<RecordingPlugin>("never", log));
  auto built = builder.build(test::test_context());
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error(), "plugin log failed to initialize: no folder");
  EXPECT_EQ(log, std::vector<std::string>{"log before main"});
}

// The exact call list matters as much as the state: a window shown and hidden again during the
// build would also end up invisible, but would leave more than "main.create".
TEST(Build, CreatesTheConfiguredWindowsHiddenAsConfigured) {
  auto app = build_headless_app();
  ASSERT_TRUE(app.handle().get_window("main").has_value());
  auto state = app.window("main")->state();
  EXPECT_FALSE(state.visible);
  EXPECT_FALSE(state.resizable);
  EXPECT_EQ(state.size, (LogicalSize{420, 560}));
  EXPECT_TRUE(app.window("main")->config().zoom_hotkeys_enabled);
  EXPECT_EQ(app.backend->calls(), std::vector<std::string>{"main.create"});
}

// The failure has to be armed before build(), which is why the test makes the backend itself.
TEST(Build, AWindowThatCannotBeCreatedFailsTheBuild) {
  auto backend = std::make_shared<headless::HeadlessBackend>();
  backend->fail_next_window("no display");
  AppBuilder builder(backend);
  auto built = builder.build(test::test_context());
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error(), "failed to create window `main`: no display");
}

TEST(Build, HandsOutContextPackageInfoAndArguments) {
  auto app = build_headless_app([](AppBuilder& b) { b.args({"/usr/bin/quillmere", "--autostart"}); });
  EXPECT_EQ(app.handle().args(), (std::vector<std::string>{"/usr/bin/quillmere", "--autostart"}));
  EXPECT_EQ(app.handle().package_info().name, "Quillmere");
  EXPECT_EQ(app.handle().context().config.identifier, "com.quillmere.app");
}

// By the time of setup the window exists, unlike during plugin initialisation. exit(7) is called
// while setup is still running, and its code still comes back from run().
TEST(Run, CallsSetupOnceOnTheMainThreadAndReturnsTheExitCode) {
  int setup_calls = 0;
  bool on_main = false;
  bool main_exists = false;
  auto app = build_headless_app([&](AppBuilder& b) {
    b.setup([&](AppHandle& h) -> Result<void> {
      ++setup_calls;
      on_main = h.on_main_thread();
      main_exists = h.get_window("main").has_value();
      h.exit(7);
      return {};
    });
  });

  auto code = app.app.run();
  ASSERT_TRUE(code.ok());
  EXPECT_EQ(code.value(), 7);
  EXPECT_EQ(setup_calls, 1);
  EXPECT_TRUE(on_main);
  EXPECT_TRUE(main_exists);
}

TEST(Run, ASetupErrorEndsTheLoopWithTheSetupText) {
  auto app = build_headless_app(
      [](AppBuilder& b) { b.setup([](AppHandle&) -> Result<void> { return Error{"tray icon failed"}; }); });
  auto code = app.app.run();
  ASSERT_FALSE(code.ok());
  EXPECT_EQ(code.error(), "error encountered during setup hook: tray icon failed");
}

TEST(Run, ExitFromAnotherThreadEndsTheLoopWithItsCode) {
  std::thread worker;
  auto app = build_headless_app([&](AppBuilder& b) {
    b.setup([&](AppHandle& h) -> Result<void> {
      // The handle is copied into the thread, so the thread does not depend on setup's reference
      // parameter once setup has returned.
      worker = std::thread([h] { h.exit(3); });
      return {};
    });
  });
  auto code = app.app.run();
  // Joined before the assertions: an ASSERT that returned early would destroy a joinable
  // std::thread, which terminates the program.
  worker.join();
  ASSERT_TRUE(code.ok());
  EXPECT_EQ(code.value(), 3);
}

// The test thread calls run(), so its id is the loop's. The worker must not be joined inside
// setup: its closure needs the main thread, which would then be stuck waiting for the worker.
TEST(Run, RunOnMainSyncFromAnotherThreadRunsOnTheLoopThreadAndWaits) {
  const auto loop_thread = std::this_thread::get_id();
  std::thread::id ran_on;
  bool reported_main = false;
  bool finished_before_return = false;
  std::thread worker;
  auto app = build_headless_app([&](AppBuilder& b) {
    b.setup([&](AppHandle& h) -> Result<void> {
      worker = std::thread([&, h] {
        bool done = false;
        h.run_on_main_sync([&] {
          ran_on = std::this_thread::get_id();
          reported_main = h.on_main_thread();
          done = true;
        });
        // Still false if run_on_main_sync returned before the closure had run.
        finished_before_return = done;
        h.exit(0);
      });
      return {};
    });
  });
  ASSERT_TRUE(app.app.run().ok());
  worker.join();
  EXPECT_EQ(ran_on, loop_thread);
  EXPECT_TRUE(reported_main);
  EXPECT_TRUE(finished_before_return);
}

// Setup occupies the main thread, so a show() queued by the worker cannot run until setup returns,
// and exit() is called before that. The worker must then get an error instead of waiting forever.
// The optional tells a call that returned an error from one that never returned.
TEST(Run, AWaitingCallerIsReleasedWhenTheLoopEndsFirst) {
  auto backend = std::make_shared<headless::HeadlessBackend>();
  std::thread worker;
  std::optional<Result<void>> shown;
  AppBuilder builder(backend);
  builder.setup([&](AppHandle& h) -> Result<void> {
    worker = std::thread([&, h] { shown.emplace(h.get_window("main")->show()); });
    // Let the worker's call reach the queue, then end the loop before it runs.
    while (backend->queued_tasks() == 0) std::this_thread::yield();
    h.exit(0);
    return {};
  });
  auto app = builder.build(test::test_context());
  ASSERT_TRUE(app.ok());
  ASSERT_TRUE(app.value().run().ok());
  worker.join();
  ASSERT_TRUE(shown.has_value());
  ASSERT_FALSE(shown->ok());
  EXPECT_EQ(shown->error(), "the event loop is not running");
  // Confirms that the queued show() was dropped, not run late while the loop was ending.
  EXPECT_FALSE(backend->window("main")->state().visible);
}

// Nothing of the program stays on screen while it ends: the loop's end
// takes the windows and the tray icon away before run() returns.
TEST(Run, TheLoopsEndHidesTheWindowsAndTheTrayIconFirst) {
  auto app = build_headless_app([](AppBuilder& b) {
    b.setup([](AppHandle& h) -> Result<void> {
      (void)h.get_window("main")->show();
      // The local tray handle is gone after this statement, yet the icon stays until the loop
      // ends: the expected calls have "tray.hide" last, after "main.hide".
      if (auto tray = TrayBuilder(h, "tray").tooltip("Tip").build(); !tray) return Error{tray.error()};
      h.exit(0);
      return {};
    });
  });
  ASSERT_TRUE(app.app.run().ok());
  EXPECT_FALSE(app.window("main")->state().visible);
  ASSERT_TRUE(app.backend->tray("tray"));
  EXPECT_TRUE(app.backend->tray("tray")->hidden());
  EXPECT_EQ(app.backend->calls(),
            (std::vector<std::string>{"main.create", "main.show", "tray.create(tray)", "main.hide", "tray.hide"}));
}

// A background task blocked in a call (a request waiting for its time-out)
// does not hold up the end of a program whose tasks end with the process;
// the windows are hidden by then.
TEST(Run, TasksLeftToTheProcessDoNotHoldUpTheLoopsEnd) {
  // The pool task blocks on this promise, which is fulfilled only after run() has returned. A
  // run() that waited for the task would therefore hang.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  std::atomic<bool> task_done{false};
  auto app = build_headless_app([&](AppBuilder& b) {
    b.setup([&](AppHandle& h) -> Result<void> {
      (void)h.get_window("main")->show();
      asio::post(h.runtime().blocking_pool(), [&, released] {
        started.set_value();
        released.wait();
        task_done = true;
      });
      // Waits until the task is really running, so the loop ends with a blocked task and not
      // merely a queued one.
      started.get_future().wait();
      h.exit(0);
      return {};
    });
  });
  auto code = app.app.run(BackgroundTasks::EndWithProcess);
  ASSERT_TRUE(code.ok());
  EXPECT_EQ(code.value(), 0);
  // False here proves that run() returned while the task was still blocked.
  EXPECT_FALSE(task_done.load());
  EXPECT_FALSE(app.window("main")->state().visible);
  release.set_value();
}

// The coroutine keeps only the pointer, so the caller's promise must outlive the task; the test
// below ensures that by blocking on the future.
asio::awaitable<void> report_thread(std::promise<std::thread::id>* ran_on) {
  ran_on->set_value(std::this_thread::get_id());
  co_return;
}

TEST(Runtime, RunsSpawnedTasksOnItsWorkers) {
  auto app = build_headless_app();
  std::promise<std::thread::id> ran_on;
  app.handle().runtime().spawn(report_thread(&ran_on));
  EXPECT_NE(ran_on.get_future().get(), std::this_thread::get_id());
}

}  // namespace
}  // namespace fw
