/*
 * Moves one state value forward under a mutex and lets other threads poll it, block on it or leave
 * a callback. begin() has to run before finish(), which otherwise returns without storing
 * anything. The finding and the final state are written under one lock, so a reader that sees
 * Ready or Missing also sees the matching support.
 */
#include "calls/engine_start.h"

#include <utility>

namespace quillmere::calls {

const char* engine_state_name(EngineState state) {
  switch (state) {
    case EngineState::NotStarted: return "not started";
    case EngineState::Starting: return "starting";
    case EngineState::Ready: return "ready";
    case EngineState::Missing: return "missing";
  }
  return "unknown";
}

bool EngineStart::begin() {
  std::lock_guard guard(lock_);
  if (state_ != EngineState::NotStarted) return false;
  state_ = EngineState::Starting;
  return true;
}

void EngineStart::finish(MediaSupport support) {
  std::vector<std::function<void()>> waiting;
  {
    std::lock_guard guard(lock_);
    if (state_ != EngineState::Starting) return;
    // Calls can start only when nothing is missing, whatever the finder said.
    support.available = support.available && support.missing.empty();
    state_ = support.available ? EngineState::Ready : EngineState::Missing;
    support_ = std::move(support);
    // Taken out under the lock but run after its release, so a callback may call state() or
    // known() without deadlocking on the mutex.
    waiting.swap(waiting_);
  }
  finished_.notify_all();
  for (auto& callback : waiting) callback();
}

void EngineStart::when_finished(std::function<void()> callback) {
  {
    std::lock_guard guard(lock_);
    // finish() empties the list under this same lock, so a callback is either queued before that
    // or runs below.
    if (state_ == EngineState::Starting) {
      waiting_.push_back(std::move(callback));
      return;
    }
  }
  callback();
}

EngineState EngineStart::state() const {
  std::lock_guard guard(lock_);
  return state_;
}

std::optional<MediaSupport> EngineStart::known() const {
  std::lock_guard guard(lock_);
  if (state_ == EngineState::Ready || state_ == EngineState::Missing) return support_;
  return std::nullopt;
}

MediaSupport EngineStart::wait() const {
  std::unique_lock guard(lock_);
  if (state_ == EngineState::NotStarted) return MediaSupport{};
  finished_.wait(guard, [this] { return state_ != EngineState::Starting; });
  return support_;
}

}  // namespace quillmere::calls
