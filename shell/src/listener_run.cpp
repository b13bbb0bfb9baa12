// The run loop: when a listener session may run and what follows its end.
#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <variant>

#include <boost/asio/experimental/awaitable_operators.hpp>

#include "module_logger.h"
#include "ring_watch.h"
#include "state.h"
#include "ws_listener.h"

namespace quillmere {

namespace {

using namespace std::chrono_literals;
using namespace asio::experimental::awaitable_operators;

constexpr const char* kLogTarget = "quillmere_lib::ws_listener";

// Successive waits after failed attempts are 1, 2, 4, 8, 16, then 30 s for as long as nothing
// resets them.
constexpr Clock::duration kFirstBackoff = 1s;
constexpr Clock::duration kMaxBackoff = 30s;
// An authenticated session that lasted this long was healthy: the next
// attempt starts over at the first back-off.
constexpr auto kHealthySession = 30s;
constexpr Clock::duration kNetworkHold = 60s;

// Waits until the network is reported online; true at once when it is.
asio::awaitable<void> network_back(AppState& state) {
  fw::watch::Receiver<bool> online = state.network_online.subscribe();
  while (!online.get()) {
    if (!co_await online.changed()) co_return;
  }
}

// The clock is captured by value in both lambdas, so the runner and the ring watches it starts
// share ownership of it and do not depend on the run loop's frame.
SessionRunner real_sessions(std::shared_ptr<Clock> clock) {
  return [clock](SessionCreds creds, fw::AppHandle app, fw::watch::NotifyReceiver& rx) {
    RingWatchStarter start_watch = [clock](const fw::AppHandle& app, const IncomingRing& ring) {
      RingWatchEnv env;
      env.clock = clock;
      start_ring_watch(app, ring, std::move(env));
    };
    return listener_session(std::move(creds), std::move(app), rx, std::move(start_watch));
  };
}

}  // namespace

asio::awaitable<void> listener_run(fw::AppHandle app, fw::watch::NotifyReceiver session_rx,
                                   fw::watch::NotifyReceiver kick_rx, ListenerEnv env) {
  AppState& state = app.state<AppState>();
  auto log = module_logger(kLogTarget);
  Clock& clock = *env.clock;
  // A runner supplied in the environment replaces the real socket sessions; the clock is needed
  // either way, as the loop dereferences it.
  SessionRunner session = env.session ? env.session : real_sessions(env.clock);

  Clock::duration backoff = kFirstBackoff;
  for (;;) {
    // Credentials are read afresh on each turn, so every `continue` below picks up a sign-in,
    // sign-out or changed session.
    auto creds = state.listener_credentials();
    if (!creds) {
      state.clear_rings(app);
      state.set_listener_status(ListenerStatus::Idle);
      // This is the one wait that a kick can end; the watchdog sends it when the status is Idle
      // although credentials exist.
      auto woken = co_await (session_rx.changed() || kick_rx.changed());
      // Both senders gone: the shell state is going away.
      if (!std::visit([](bool changed) { return changed; }, woken)) co_return;
      backoff = kFirstBackoff;
      continue;
    }

    // Running also covers the back-off and offline waits after a lost connection, so the watchdog,
    // which acts on Idle, leaves those alone.
    state.set_listener_status(ListenerStatus::Running);
    const Clock::time_point attempt_start = clock.now();
    SessionEnd end = co_await session(*creds, app, session_rx);
    // An authenticated session installed its queue's sender here; its receiver ended with the
    // session, so the sender must go too.
    state.set_outbound(std::nullopt);

    if (auto* rejected = std::get_if<SessionEnd::Rejected>(&end.value)) {
      log->warn("ring listener rejected: {}", rejected->reason);
    } else if (std::holds_alternative<SessionEnd::SessionChanged>(end.value)) {
      state.clear_rings(app);
    } else if (auto* lost = std::get_if<SessionEnd::Disconnected>(&end.value)) {
      log->warn("ring listener disconnected: {}", lost->reason);
      // The time counts from before the connect and is cut to whole seconds: 29.9 s gives 29 and
      // keeps the grown back-off.
      const auto lasted = std::chrono::floor<std::chrono::seconds>(clock.now() - attempt_start);
      if (lost->authenticated && lasted >= kHealthySession) backoff = kFirstBackoff;
    }

    const bool online = state.network_online.get();

    if (std::holds_alternative<SessionEnd::SessionChanged>(end.value)) {
      backoff = kFirstBackoff;
      continue;
    }
    if (std::holds_alternative<SessionEnd::Rejected>(end.value)) {
      // Quiet until the session changes: no timer, no kick, no network.
      state.set_listener_status(ListenerStatus::Rejected);
      if (!co_await session_rx.changed()) co_return;
      backoff = kFirstBackoff;
      continue;
    }
    if (online) {
      auto woken = co_await (clock.sleep(backoff) || session_rx.changed());
      if (woken.index() == 0) {
        // Doubling follows the sleep, so the wait just served was the old value; 16 s doubles to
        // 32 and is capped at 30.
        backoff = std::min(backoff * 2, kMaxBackoff);
      } else {
        backoff = kFirstBackoff;
      }
      continue;
    }
    log->info("network is down; holding off until it returns");
    // The index follows operand order: 0 network, 1 session change, 2 timer. Each leads to an
    // immediate attempt with the first back-off restored.
    auto woken = co_await (network_back(state) || session_rx.changed() || clock.sleep(kNetworkHold));
    if (woken.index() == 0) {
      log->info("network is back");
    } else if (woken.index() == 2) {
      log->warn("still reported offline; retrying anyway in case the report is stale");
    }
    backoff = kFirstBackoff;
  }
}

}  // namespace quillmere
