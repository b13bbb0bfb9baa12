// How far the media engine has got with starting. The media thread brings
// GStreamer up and looks for the elements a call needs while the program
// starts, off the window thread; the call commands answer from what it
// found, and only a command that comes before it has finished waits for it.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "calls/leg_media.h"

namespace quillmere::calls {

enum class EngineState {
  NotStarted,
  Starting,
  Ready,    // every element a call needs is there
  Missing,  // calls cannot start here: see the support's missing list
};

const char* engine_state_name(EngineState state);

// Thread-safe: started and waited on from the main thread, finished from the
// thread that did the looking.
class EngineStart {
 public:
  // Not started → starting; false when it is already under way or done.
  bool begin();
  // Starting → ready or missing, by whether the support says calls can
  // start; ignored in any other state, so the first finding stands.
  void finish(MediaSupport support);
  EngineState state() const;
  // What is known now; nullopt until it has finished.
  std::optional<MediaSupport> known() const;
  // What it found, once it has finished. A start that never began answers at
  // once that calls cannot start (nothing has looked).
  MediaSupport wait() const;
  // Runs `callback` once wait() would answer without waiting: at once (on
  // the caller's thread) when it has finished or never began, else on the
  // finishing thread when it finishes.
  void when_finished(std::function<void()> callback);

 private:
  mutable std::mutex lock_;
  mutable std::condition_variable finished_;
  EngineState state_ = EngineState::NotStarted;
  MediaSupport support_;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace quillmere::calls
