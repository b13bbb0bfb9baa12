// The shell's calls as managed state: the media engine (made on first use,
// so a program that never calls never starts the media thread) and the leg
// registry that the bridge commands drive. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "calls/call_legs.h"
#include "calls/leg_media.h"

namespace fw {
class AppHandle;
}

namespace quillmere::calls {

class CallService {
 public:
  using EngineFactory = std::function<std::shared_ptr<MediaEngine>()>;
  explicit CallService(EngineFactory make_engine);
  // The registry, wired to the main thread and to the main window's page.
  CallLegs& legs(const fw::AppHandle& app);
  ~CallService();

 private:
  EngineFactory make_engine_;
  std::shared_ptr<CallLegs> legs_;
};

}  // namespace quillmere::calls
