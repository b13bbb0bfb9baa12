// The real program on a real display: start-up builds the configured main
// window at its compact size and shows it unless started at login, keeps its
// event loop running, hands a later launch over to the running one, and a
// request to quit ends it with status 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "private_folders.h"
#include "x11_probe.h"

extern char** environ;

namespace {

using display_test::field;
using display_test::run_command;
using display_test::wait_for;
using display_test::window_info;

struct Program {
  pid_t pid = -1;
  ~Program() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // Waits (bounded) for the program to end; its exit status, or -1.
  int wait_exit() {
    int status = 0;
    bool ended = wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(20));
    pid = -1;
    if (!ended || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  bool running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
};

// Private data folders and a private runtime folder (where the single-instance
// lock and socket live), so nothing lands in the home and launches of one
// test meet only each other.
class Desktop {
 public:
  Desktop() {
    char folder[] = "/tmp/qm-program-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    runtime_ = folder_ + "/runtime";
    EXPECT_EQ(mkdir(runtime_.c_str(), 0700), 0);
  }
  ~Desktop() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // `display` off: the launch sees no DISPLAY.
  Program start(const std::vector<std::string>& args = {}, bool display = true) const {
    const std::string display_name = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (!display) unsetenv("DISPLAY");
    display_test::use_folders_under(folder_);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    std::vector<std::string> argv_text{QM_PROGRAM_PATH};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    Program p;
    EXPECT_EQ(posix_spawn(&p.pid, QM_PROGRAM_PATH, nullptr, nullptr, argv.data(), environ), 0);
    if (!display) setenv("DISPLAY", display_name.c_str(), 1);
    return p;
  }

 private:
  std::string folder_, runtime_;
};

// The number of client windows titled "Quillmere".
int main_windows() {
  const std::string ids = run_command("xdotool search --name '^Quillmere$'");
  return static_cast<int>(std::count(ids.begin(), ids.end(), '\n'));
}

bool main_window_active() { return run_command("xdotool getactivewindow getwindowname") == "Quillmere\n"; }

TEST(Program, StartedAtLoginKeepsTheCompactMainWindowHiddenAndQuitsWithStatusZero) {
  Desktop desktop;
  Program program = desktop.start({"--autostart"});
  ASSERT_TRUE(wait_for([] { return !window_info("Quillmere").empty(); })) << "no main window appeared";

  const std::string info = window_info("Quillmere");
  EXPECT_NE(info.find("IsUnMapped"), std::string::npos) << info;
  EXPECT_EQ(field(info, "Width"), 420) << info;
  EXPECT_EQ(field(info, "Height"), 560) << info;
  // The size hints are the "program specified" size; GTK writes the fixed-size
  // (minimum = maximum) hints only when the window is first mapped, which the
  // gtk backend test checks.
  const std::string hints = run_command("xprop -name Quillmere WM_NORMAL_HINTS");
  EXPECT_NE(hints.find("program specified size: 420 by 560"), std::string::npos) << hints;

  // The event loop keeps running with the window hidden.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(program.running());
  EXPECT_NE(window_info("Quillmere").find("IsUnMapped"), std::string::npos);

  kill(program.pid, SIGTERM);
  EXPECT_EQ(program.wait_exit(), 0);
}

TEST(Program, WithoutArgumentsShowsTheMainWindow) {
  Desktop desktop;
  Program program = desktop.start();
  ASSERT_TRUE(display_test::wait_until_viewable("Quillmere")) << window_info("Quillmere");
  EXPECT_TRUE(wait_for(main_window_active));

  kill(program.pid, SIGTERM);
  EXPECT_EQ(program.wait_exit(), 0);
}

TEST(Program, ASecondLaunchExitsZeroAndBringsTheRunningOneForward) {
  Desktop desktop;
  Program first = desktop.start({"--autostart"});
  ASSERT_TRUE(wait_for([] { return !window_info("Quillmere").empty(); })) << "no main window appeared";
  ASSERT_NE(window_info("Quillmere").find("IsUnMapped"), std::string::npos);

  // Even a second launch with "--autostart" shows the running one's window.
  Program second = desktop.start({"--autostart"});
  EXPECT_EQ(second.wait_exit(), 0);
  ASSERT_TRUE(display_test::wait_until_viewable("Quillmere")) << window_info("Quillmere");
  EXPECT_TRUE(wait_for(main_window_active));
  EXPECT_EQ(main_windows(), 1);

  // Minimised, it is restored and focused by the next launch.
  run_command("xdotool search --name '^Quillmere$' windowminimize");
  ASSERT_TRUE(wait_for([] { return window_info("Quillmere").find("IsViewable") == std::string::npos; }));
  Program third = desktop.start();
  EXPECT_EQ(third.wait_exit(), 0);
  EXPECT_TRUE(display_test::wait_until_viewable("Quillmere")) << window_info("Quillmere");
  EXPECT_TRUE(wait_for(main_window_active));

  // A later launch hands over before it would connect to a display.
  Program headless = desktop.start({}, /*display=*/false);
  EXPECT_EQ(headless.wait_exit(), 0);

  EXPECT_TRUE(first.running());
  kill(first.pid, SIGTERM);
  EXPECT_EQ(first.wait_exit(), 0);
}

}  // namespace
