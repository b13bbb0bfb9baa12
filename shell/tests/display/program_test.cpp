// The real program on a real display: start-up builds the configured main
// window hidden at its compact size, keeps its event loop running, and a
// request to quit ends it with status 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// Starts the program with private data folders, so nothing lands in the home.
Program start_program(const std::vector<std::string>& args = {}) {
  char folder[] = "/tmp/qm-program-XXXXXX";
  EXPECT_NE(mkdtemp(folder), nullptr);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    setenv(name, (std::string(folder) + "/" + name).c_str(), 1);
  }
  std::vector<std::string> argv_text{QM_PROGRAM_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  Program p;
  EXPECT_EQ(posix_spawn(&p.pid, QM_PROGRAM_PATH, nullptr, nullptr, argv.data(), environ), 0);
  return p;
}

TEST(Program, StartsWithTheHiddenCompactMainWindowAndQuitsWithStatusZero) {
  Program program = start_program();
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

  kill(program.pid, SIGTERM);
  EXPECT_EQ(program.wait_exit(), 0);
}

}  // namespace
