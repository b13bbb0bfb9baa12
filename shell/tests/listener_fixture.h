// What the ring listener and ring watch tests share: an application on the
// headless backend with the shell state, a captured module log, and virtual
// time (a manual clock plus an io_context the test drives itself, so every
// pause ends at its exact instant and nothing runs between the test's steps).
#pragma once

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include "clock.h"
#include "framework/headless_app.h"
#include "log_capture.h"
#include "module_logger.h"
#include "state.h"

namespace quillmere::test {

using namespace std::chrono_literals;

inline IncomingRing ring(const std::string& id, const std::string& node = "https://node.example") {
  return IncomingRing{id, "Caller " + id, "+1555" + id, node};
}

inline std::vector<std::string> waiting_ids(AppState& state) {
  std::vector<std::string> ids;
  for (const IncomingRing& r : *state.waiting_rings.lock()) ids.push_back(r.ring_id);
  return ids;
}

// The app, its state and virtual time. Members are destroyed in reverse
// order: the io_context (and every task parked in it) before the app.
struct ListenerWorld {
  fw::test::HeadlessApp app = fw::test::build_headless_app(
      [](fw::AppBuilder& b) { b.manage(std::make_shared<AppState>()); });
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  const Clock::time_point t0 = clock->now();
  boost::asio::io_context io;
  std::vector<std::exception_ptr> faults;

  ListenerWorld() { (void)fw::test::build_toast(handle()); }

  fw::AppHandle handle() const { return app.handle(); }
  AppState& state() const { return handle().state<AppState>(); }

  void sign_in(const std::string& token = "tok", bool enabled = true) {
    {
      auto slot = state().session.lock();
      slot->creds = SessionCreds{"http://service.example", token};
      slot->listener_enabled = enabled;
    }
  }

  void spawn(boost::asio::awaitable<void> task) {
    boost::asio::co_spawn(io, std::move(task), [this](std::exception_ptr e) {
      if (e) faults.push_back(e);
    });
    settle();
  }

  // Runs everything that is ready now.
  void settle() {
    io.restart();
    io.poll();
  }

  // Moves virtual time forward by `d`, stopping at every deadline on the way.
  void advance(Clock::duration d) {
    const Clock::time_point target = clock->now() + d;
    settle();
    while (auto next = clock->next_deadline()) {
      if (*next > target) break;
      clock->set_now(*next);
      settle();
    }
    clock->set_now(target);
    settle();
  }

  // Seconds of virtual time since the start.
  double elapsed() const { return std::chrono::duration<double>(clock->now() - t0).count(); }
};

}  // namespace quillmere::test
