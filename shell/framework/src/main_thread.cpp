#include "main_thread.h"

namespace fw {

namespace {

// One waiting caller. `started` keeps the caller waiting once the task runs,
// so the task never outlives the caller's stack.
struct PendingCall {
  bool started = false;
  bool done = false;
  bool abandoned = false;
};

}  // namespace

bool MainThread::run_sync(const std::function<void()>& task) {
  if (on_main()) {
    task();
    return true;
  }
  auto call = std::make_shared<PendingCall>();
  post([sync = sync_, call, &task] {
    {
      std::lock_guard lock(sync->mutex);
      if (call->abandoned) return;
      call->started = true;
    }
    task();
    std::lock_guard lock(sync->mutex);
    call->done = true;
    sync->changed.notify_all();
  });
  std::unique_lock lock(sync_->mutex);
  sync_->changed.wait(lock, [&] { return call->done || (sync_->stopped && !call->started); });
  if (call->done) return true;
  call->abandoned = true;
  return false;
}

void MainThread::start() {
  std::lock_guard lock(sync_->mutex);
  sync_->stopped = false;
}

void MainThread::stop() {
  std::lock_guard lock(sync_->mutex);
  sync_->stopped = true;
  sync_->changed.notify_all();
}

}  // namespace fw
