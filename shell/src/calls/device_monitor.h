// The system's microphones and speakers as the media framework's device
// monitor sees them (Pulse sources and sinks), kept up to date on the media
// thread; readers on other threads get a copy. The list follows the sound
// server: the monitor's Pulse provider connects once, so it is started anew
// whenever the server comes, goes or is another one (a poll of its socket),
// and the list is empty while there is none.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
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
  // The list; with no microphone in it the sound server is looked at first
  // (not from the media thread), so a server that came since the last poll
  // is already in.
  std::vector<AudioDevice> devices() const;
  // Called on the media thread after every change.
  void on_change(std::function<void()> callback);

  // Which sound server answers now: the socket of PULSE_SERVER ("unix:PATH"
  // or a path; another kind of address is taken as answering), else
  // PULSE_RUNTIME_PATH/native, else XDG_RUNTIME_DIR/pulse/native. None when
  // nothing accepts a connection there; a server started anew has a new
  // socket, so another identity.
  static std::optional<std::string> sound_server();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace quillmere::calls
