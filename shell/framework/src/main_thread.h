// The bridge to the main thread: window work from any thread is posted to the
// backend's loop and the caller waits for it. When the loop has ended, waiters
// whose task has not started give up instead of waiting forever.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "fw/backend.h"
#include "fw/result.h"

namespace fw {

class MainThread {
 public:
  explicit MainThread(std::shared_ptr<Backend> backend) : backend_(std::move(backend)) {}

  bool on_main() const { return backend_->is_main_thread(); }
  void post(std::function<void()> task) { backend_->post(std::move(task)); }

  // Runs `task` on the main thread (inline when already there) and waits for
  // it. False when the loop ended before the task could start.
  bool run_sync(const std::function<void()>& task);

  // Like run_sync for a task with a result; a task that could not run gives
  // the error "the event loop is not running".
  template <class T>
  Result<T> call(const std::function<Result<T>()>& task) {
    std::optional<Result<T>> out;
    if (!run_sync([&] { out.emplace(task()); })) return loop_gone();
    return std::move(*out);
  }

  // The loop started / ended: waiters are released on stop.
  void start();
  void stop();

  static Error loop_gone() { return Error{"the event loop is not running"}; }

 private:
  // Shared with posted tasks, which may outlive this object in a queue.
  struct Sync {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
  };
  std::shared_ptr<Backend> backend_;
  std::shared_ptr<Sync> sync_ = std::make_shared<Sync>();
};

}  // namespace fw
