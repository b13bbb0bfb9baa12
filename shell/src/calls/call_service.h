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
#include "fw/app.h"

namespace quillmere::calls {

class CallService {
 public:
  using EngineFactory = std::function<std::shared_ptr<MediaEngine>()>;
  explicit CallService(EngineFactory make_engine);
  // Makes the media engine now (once); it starts in the background.
  void start_engine();
  // The registry, wired to the main thread and to the main window's page.
  CallLegs& legs(const fw::AppHandle& app);
  // The main window shows its document `document` now, or none at all (its
  // web process ended): the calls of the documents before it end, their
  // microphone and speaker streams with them.
  void main_document_changed(fw::DocumentNumber document);
  // Every call ends (the session was cleared).
  void end_all_calls();
  // Runs on the main thread whenever a call's connection settles (see
  // CallLegs::on_call_settled).
  void on_call_settled(std::function<void(const fw::AppHandle&)> settled) { settled_ = std::move(settled); }
  ~CallService();

 private:
  EngineFactory make_engine_;
  std::function<void(const fw::AppHandle&)> settled_;
  fw::DocumentNumber main_document_ = 0;
  std::shared_ptr<MediaEngine> engine_;
  std::shared_ptr<CallLegs> legs_;
};

}  // namespace quillmere::calls
