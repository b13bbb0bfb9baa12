// The session commands of the main page: handing over and clearing the
// session (which also decides start at login and the main window's layout),
// switching the ring listener and reporting the network state.
#pragma once

#include <string>

namespace fw {
class AppHandle;
}

namespace quillmere::commands {

// Stores the session (file and memory) when it differs from the stored one
// and wakes the listener then; always turns start at login on and asks for
// the expanded layout.
void set_session(const fw::AppHandle& app, std::string base_url, std::string token);

// Ends every call, drops the stored session (file and memory) and wakes the
// listener when there was one; always turns start at login off and asks for
// the compact layout.
void clear_session(const fw::AppHandle& app);

// The pages' switch for the ring listener; only a change wakes it.
void set_ring_listener(const fw::AppHandle& app, bool enabled);

// The pages' view of the network; only a change wakes the listener.
void set_network_online(const fw::AppHandle& app, bool online);

// Turns the start-at-login entry of the application's autostart plugin on or
// off; a failure is logged and otherwise ignored.
void set_autostart(const fw::AppHandle& app, bool enable);

}  // namespace quillmere::commands
