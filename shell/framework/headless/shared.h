// The headless backend's state, one mutex for all of it, shared with its
// windows so their call log is one sequence.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fw/headless.h"

namespace fw::headless {

struct Shared {
  mutable std::mutex mutex;
  std::condition_variable wake;  // the loop: a task arrived or exit was asked

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<HeadlessWindow>> windows;
  std::optional<std::string> fail_next_window;
  PageHost page_host;
  std::vector<std::shared_ptr<HeadlessTray>> trays;
  std::optional<std::string> fail_next_tray;
  std::optional<Monitor> monitor = Monitor{{0, 0}, {1920, 1040}, 1.0};

  bool loop_running = false;
  std::thread::id loop_thread;
  std::deque<std::function<void()>> queue;
  bool exit_requested = false;
  std::optional<int> exit_code;

  // Serialises tasks run without a loop; the thread running one counts as
  // the main thread meanwhile.
  std::recursive_mutex exec;
  std::atomic<std::thread::id> inline_thread;
};

}  // namespace fw::headless
