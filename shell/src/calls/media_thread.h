// The media thread: GStreamer's own thread with its own main context, so no
// pipeline, bus or device watch ever runs on the window thread. Work reaches
// it by post(); what it learns goes back to the main thread by the caller's
// own posting.
#pragma once

#include <functional>
#include <memory>

using GMainContext = struct _GMainContext;

namespace quillmere::calls {

class MediaThread {
 public:
  // Starts the thread and initialises GStreamer on it; `ready` reports
  // whether initialisation worked (on the media thread).
  MediaThread();
  ~MediaThread();
  MediaThread(const MediaThread&) = delete;
  MediaThread& operator=(const MediaThread&) = delete;

  // Runs `task` on the media thread, in posting order.
  void post(std::function<void()> task);
  // Runs `task` on the media thread and waits for it (never from the media
  // thread itself).
  void run_and_wait(const std::function<void()>& task);
  GMainContext* context() const;
  bool gst_ready();  // waits for initialisation

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillmere::calls
