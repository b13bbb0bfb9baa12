// The hand-over of a waiting ring between the main window and the toast on a
// real X display with a window manager: the shell's own window-event handler
// and toast refresh on the gtk backend, with a second program on the desktop
// to take the focus from "main".
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fw/app.h"
#include "main_window.h"
#include "state.h"
#include "toast.h"
#include "../framework/test_windows.h"
#include "private_folders.h"
#include "x11_probe.h"

extern char** environ;

namespace {

using display_test::run_command;
using display_test::wait_for;
using display_test::window_info;

constexpr std::chrono::seconds kWindowSystemLimit{30};
constexpr const char* kOtherTitle = "Another program";

bool viewable(const std::string& title) { return window_info(title).find("IsViewable") != std::string::npos; }

std::string window_id(const std::string& title) {
  const std::string ids = run_command("xdotool search --name '^" + title + "$'");
  return ids.substr(0, ids.find('\n'));
}

void activate(const std::string& title) { run_command("xdotool windowactivate --sync " + window_id(title)); }

bool active(const std::string& title) { return run_command("xdotool getactivewindow getwindowname") == title + "\n"; }

// A window of another program (xmessage), there to take the focus.
class OtherProgram {
 public:
  OtherProgram() {
    std::vector<std::string> args{"xmessage", "-title", kOtherTitle, "-geometry", "320x120+80+80", "another program"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "xmessage", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~OtherProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool shown() const { return pid_ > 0 && wait_for([] { return viewable(kOtherTitle); }, kWindowSystemLimit); }

 private:
  pid_t pid_ = -1;
};

quillmere::IncomingRing ring(const std::string& id) {
  return quillmere::IncomingRing{id, "Caller " + id, "+1555" + id, "https://node.example/" + id};
}

// What the toast did at each step the test took, read after the loop ended.
struct Steps {
  std::vector<std::pair<std::string, bool>> seen;  // step, held
  void check(const std::string& step, bool held) { seen.emplace_back(step, held); }
};

// Runs the shell's window handling (its state, window-event handler and toast)
// on the gtk backend; `drive` runs on a worker once setup is reached.
void run_shell(const std::function<void(const fw::AppHandle&)>& drive) {
  display_test::use_private_folders();
  std::thread worker;
  fw::AppBuilder builder(fw::make_default_backend());
  builder.manage(std::make_shared<quillmere::AppState>());
  builder.on_window_event(quillmere::on_window_event);
  builder.setup([&](fw::AppHandle& app) -> fw::Result<void> {
    worker = std::thread([&, app] {
      drive(app);
      app.exit(0);
    });
    return {};
  });
  auto app = builder.build(fw::test::test_context());
  ASSERT_TRUE(app.ok()) << app.error();
  auto code = app.value().run();
  if (worker.joinable()) worker.join();
  ASSERT_TRUE(code.ok()) << code.error();
}

// The main window shown and focused, as the user left it.
bool main_in_front(const fw::AppHandle& app) {
  quillmere::show_main_window(app);
  if (!wait_for([] { return viewable("Quillmere"); }, kWindowSystemLimit)) return false;
  activate("Quillmere");
  auto main = app.get_window("main");
  return wait_for([&] { return main->is_focused().value_or(false); }, kWindowSystemLimit);
}

// A ring arriving as the listener session hands it over.
void ring_arrives(const fw::AppHandle& app, const std::string& id) {
  app.state<quillmere::AppState>().push_ring(ring(id));
  quillmere::refresh_toast(app);
}

bool toast_shown() { return wait_for([] { return viewable("Incoming call"); }, kWindowSystemLimit); }
bool toast_hidden() { return wait_for([] { return !viewable("Incoming call"); }, kWindowSystemLimit); }

void expect_steps(const Steps& steps, const std::vector<std::string>& expected) {
  std::vector<std::string> held;
  for (const auto& [step, ok] : steps.seen) {
    EXPECT_TRUE(ok) << step;
    held.push_back(step);
  }
  EXPECT_EQ(held, expected);
}

TEST(FocusHandover, FocusMovingToAnotherProgramShowsTheWaitingRingOnTheToast) {
  Steps steps;
  OtherProgram other;
  run_shell([&](const fw::AppHandle& app) {
    steps.check("other program shown", other.shown());
    steps.check("main in front", main_in_front(app));
    ring_arrives(app, "r1");
    // In view: the pages show the ring, no toast is built.
    steps.check("no toast while main is in view", !app.get_window("incoming-call").has_value());

    activate(kOtherTitle);
    steps.check("other program active", wait_for([] { return active(kOtherTitle); }, kWindowSystemLimit));
    steps.check("toast shown on focus loss", toast_shown());

    activate("Quillmere");
    steps.check("toast hidden when main is focused again", toast_hidden());
    activate(kOtherTitle);
    steps.check("toast back on the next focus loss", toast_shown());
  });
  expect_steps(steps, {"other program shown", "main in front", "no toast while main is in view",
                       "other program active", "toast shown on focus loss", "toast hidden when main is focused again",
                       "toast back on the next focus loss"});
}

TEST(FocusHandover, MinimisingTheMainWindowShowsTheWaitingRingOnTheToast) {
  Steps steps;
  run_shell([&](const fw::AppHandle& app) {
    steps.check("main in front", main_in_front(app));
    ring_arrives(app, "r1");
    steps.check("no toast while main is in view", !app.get_window("incoming-call").has_value());

    run_command("xdotool windowminimize --sync " + window_id("Quillmere"));
    steps.check("main minimised", wait_for([&] { return app.get_window("main")->is_minimized().value_or(false); },
                                           kWindowSystemLimit));
    steps.check("toast shown on minimising", toast_shown());

    quillmere::show_main_window(app);
    steps.check("toast hidden when main is back", toast_hidden());
  });
  expect_steps(steps, {"main in front", "no toast while main is in view", "main minimised",
                       "toast shown on minimising", "toast hidden when main is back"});
}

TEST(FocusHandover, ASecondRingArrivingWhileAnotherProgramIsFocusedShowsTheToast) {
  Steps steps;
  OtherProgram other;
  run_shell([&](const fw::AppHandle& app) {
    steps.check("other program shown", other.shown());
    steps.check("main in front", main_in_front(app));
    ring_arrives(app, "r1");
    activate(kOtherTitle);
    steps.check("toast shown for the first ring", toast_shown());

    // The first ring is withdrawn: the toast goes.
    app.state<quillmere::AppState>().remove_ring("r1");
    quillmere::refresh_toast(app);
    steps.check("toast hidden once the first ring is gone", toast_hidden());

    ring_arrives(app, "r2");
    steps.check("toast shown for the second ring", toast_shown());
    steps.check("the second ring is the one waiting",
                app.state<quillmere::AppState>().first_waiting_ring().value_or(ring("none")).ring_id == "r2");
  });
  expect_steps(steps, {"other program shown", "main in front", "toast shown for the first ring",
                       "toast hidden once the first ring is gone", "toast shown for the second ring",
                       "the second ring is the one waiting"});
}

}  // namespace
