// The two tasks that keep the ring listener alive for the life of the
// process: the supervisor restarting the run loop, and the idle watchdog.
#include <chrono>
#include <exception>
#include <string>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "module_logger.h"
#include "state.h"
#include "ws_listener.h"

namespace quillmere {

namespace {

using namespace std::chrono_literals;

constexpr const char* kLogTarget = "quillmere_lib::ws_listener";
constexpr Clock::duration kRestartPause = 5s;
constexpr Clock::duration kWatchdogPeriod = 60s;

std::string describe(const std::exception_ptr& fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown fault";
  }
}

}  // namespace

asio::awaitable<void> listener_supervisor(fw::AppHandle app, ListenerEnv env) {
  AppState& state = app.state<AppState>();
  auto log = module_logger(kLogTarget);
  const auto executor = co_await asio::this_coro::executor;
  for (;;) {
    // Fresh receivers: what happened before this start is not replayed.
    fw::watch::NotifyReceiver session_rx = state.session_changed.subscribe();
    fw::watch::NotifyReceiver kick_rx = state.listener_kick.subscribe();

    // A task of its own, so a fault anywhere in the listener ends only that
    // task; its races need a strand.
    auto [fault] = co_await asio::co_spawn(asio::make_strand(executor),
                                           listener_run(app, std::move(session_rx), std::move(kick_rx), env),
                                           asio::as_tuple(asio::use_awaitable));
    if (fault) {
      log->error("ring listener task died: {}; restarting", describe(fault));
    } else {
      log->error("ring listener returned unexpectedly; restarting");
    }
    state.set_listener_status(ListenerStatus::Idle);
    co_await env.clock->sleep(kRestartPause);
  }
}

asio::awaitable<void> listener_watchdog(fw::AppHandle app, std::shared_ptr<Clock> clock) {
  AppState& state = app.state<AppState>();
  for (;;) {
    co_await clock->sleep(kWatchdogPeriod);
    const ListenerStatus status = state.listener_status.get();
    if (status == ListenerStatus::Idle && state.listener_credentials()) {
      module_logger(kLogTarget)->warn("listener idle while credentials exist; waking it");
      state.listener_kick.notify();
    }
  }
}

}  // namespace quillmere
