// The shell's calls as managed state: the media engine and the leg registry
// that the bridge commands drive. A program that starts signed in makes the
// engine in its setup (start_engine), so the engine is up, or known to be
// missing, by the time the pages ask; otherwise the first call command makes
// it. Main thread only.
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
  // Makes the media engine now (once); it starts in the background.
  void start_engine();
  // The registry, wired to the main thread and to the main window's page.
  CallLegs& legs(const fw::AppHandle& app);
  ~CallService();

 private:
  EngineFactory make_engine_;
  std::shared_ptr<MediaEngine> engine_;
  std::shared_ptr<CallLegs> legs_;
};

}  // namespace quillmere::calls
