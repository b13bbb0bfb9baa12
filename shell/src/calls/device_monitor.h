// The system's microphones and speakers as the media framework's device
// monitor sees them (Pulse sources and sinks), kept up to date on the media
// thread; readers on other threads get a copy.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "calls/leg_media.h"
#include "calls/media_thread.h"

namespace quillmere::calls {

class DeviceMonitor {
 public:
  explicit DeviceMonitor(MediaThread& thread);
  ~DeviceMonitor();
  // Starts watching (media thread work; returns once the first list is in).
  void start();
  std::vector<AudioDevice> devices() const;
  // Called on the media thread after every change.
  void on_change(std::function<void()> callback);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace quillmere::calls
