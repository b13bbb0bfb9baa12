/*
 * Applies session and listener changes to the shared AppState and notifies the listener when
 * something really changed. Each change is made and compared under the session lock, while file
 * writes and notifications follow from a local flag or copy after the lock is released. Start at
 * login and the window layout are set on every call, changed or not.
 */
#include "commands/session.h"

#include <optional>
#include <utility>

#include "calls/call_service.h"
#include "fw/app.h"
#include "fw/autostart.h"
#include "main_window.h"
#include "session.h"
#include "state.h"

namespace quillmere::commands {

void set_session(const fw::AppHandle& app, std::string base_url, std::string token) {
  auto& state = app.state<AppState>();
  SessionCreds creds{std::move(base_url), std::move(token)};
  bool stored = false;
  {
    auto slot = state.session.lock();
    if (slot->creds != creds) {
      slot->creds = creds;
      stored = true;
    }
  }
  // The same session handed over again (every page load does) leaves the
  // file alone and keeps the listener's connection.
  if (stored) {
    save_session(session_file_path(app), creds);
    state.notify_session_changed();
  }
  set_autostart(app, true);
  set_main_layout(app, true);
}

void clear_session(const fw::AppHandle& app) {
  // No call outlives the session it was made in.
  if (auto* calls = app.try_state<calls::CallService>()) calls->end_all_calls();
  auto& state = app.state<AppState>();
  // The exchange empties the slot and keeps the old value in one locked step, so of two clears in
  // a row only the first finds credentials and touches the file.
  std::optional<SessionCreds> taken = std::exchange(state.session.lock()->creds, std::nullopt);
  if (taken) {
    save_session(session_file_path(app), std::nullopt);
    state.notify_session_changed();
  }
  set_autostart(app, false);
  set_main_layout(app, false);
}

void set_ring_listener(const fw::AppHandle& app, bool enabled) {
  auto& state = app.state<AppState>();
  bool changed = false;
  {
    auto slot = state.session.lock();
    // Compared before the overwrite below, which would otherwise hide the change.
    changed = slot->listener_enabled != enabled;
    slot->listener_enabled = enabled;
  }
  if (changed) state.notify_session_changed();
}

void set_network_online(const fw::AppHandle& app, bool online) {
  (void)app.state<AppState>().network_online.send_if_changed(online);
}

void set_autostart(const fw::AppHandle& app, bool enable) {
  // The qualifier is needed: inside this namespace the plain name finds the two-argument function
  // being defined here.
  quillmere::set_autostart(app.state<fw::AutostartPlugin>().store(), enable);
}

}  // namespace quillmere::commands
