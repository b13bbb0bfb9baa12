// The ring listener: the shell's own WebSocket connection to the service,
// which announces rings while no page is in view.
//
//  - `listener_session`: one connection, from connecting to its end.
//  - `listener_run`: the run loop deciding when a session may run, with
//    back-off, the network hold and the quiet refused state.
//  - `listener_supervisor`: runs the loop as a task of its own and restarts
//    it 5 s after it ends or faults; `listener_watchdog` wakes an idle loop.
//
// The setup hook starts the last two once, detached, on the app's runtime:
//   app.runtime().spawn(listener_supervisor(app));
//   app.runtime().spawn(listener_watchdog(app));
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <boost/asio/awaitable.hpp>

#include "clock.h"
#include "fw/app.h"
#include "fw/watch.h"
#include "protocol.h"
#include "session.h"

namespace quillmere {

namespace asio = boost::asio;

// How one session ended.
struct SessionEnd {
  // The stored session or the listener switch changed while serving.
  struct SessionChanged {
    bool operator==(const SessionChanged&) const = default;
  };
  // The connection failed or ended; `authenticated` when the service had
  // accepted the token in this session.
  struct Disconnected {
    std::string reason;
    bool authenticated = false;
    bool operator==(const Disconnected&) const = default;
  };
  // The service refused the token.
  struct Rejected {
    std::string reason;
    bool operator==(const Rejected&) const = default;
  };

  std::variant<SessionChanged, Disconnected, Rejected> value;
  bool operator==(const SessionEnd&) const = default;
};

// The socket's URL: the base URL without its trailing "/" characters, with
// "http://" turned into "ws://" and "https://" into "wss://", then "/ws".
std::string websocket_url(std::string_view base_url);

// Starts a ring watch for a ring that was just added.
using RingWatchStarter = std::function<void(const fw::AppHandle& app, const IncomingRing& ring)>;

// One session with the stored credentials. `session_rx` is the run loop's
// own receiver: a change it has not looked at yet ends the session as soon
// as serving begins. The session publishes its outbound queue in AppState
// once the token is accepted.
asio::awaitable<SessionEnd> listener_session(SessionCreds creds, fw::AppHandle app,
                                             fw::watch::NotifyReceiver& session_rx, RingWatchStarter start_watch);

// What the run loop calls once per attempt.
using SessionRunner =
    std::function<asio::awaitable<SessionEnd>(SessionCreds creds, fw::AppHandle app, fw::watch::NotifyReceiver& rx)>;

// The seams of the listener's tasks. Defaults: the steady clock, and real
// sessions whose ring watches run on the app's runtime.
struct ListenerEnv {
  std::shared_ptr<Clock> clock = steady_clock();
  SessionRunner session;
};

// The run loop; never returns while the shell state exists. The coroutine
// must run on a strand or a single-threaded executor (its waits are races).
asio::awaitable<void> listener_run(fw::AppHandle app, fw::watch::NotifyReceiver session_rx,
                                   fw::watch::NotifyReceiver kick_rx, ListenerEnv env = {});

// Runs `listener_run` on a strand of its own, as a separate task, and starts
// it again 5 s after it ended or failed. Never returns.
asio::awaitable<void> listener_supervisor(fw::AppHandle app, ListenerEnv env = {});

// Every 60 s: an Idle listener while credentials exist is woken through
// `listener_kick`. Never returns.
asio::awaitable<void> listener_watchdog(fw::AppHandle app, std::shared_ptr<Clock> clock = steady_clock());

}  // namespace quillmere
