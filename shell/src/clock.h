// The time source of the ring listener and the ring watches: a monotonic
// reading and an awaitable pause. The program uses the steady clock; tests
// use a manual clock that moves only when the test moves it, so back-off,
// restart, watchdog and poll timings run without real waits.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "fw/detail/wait_list.h"

namespace quillmere {

namespace asio = boost::asio;

class Clock {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  using duration = std::chrono::steady_clock::duration;

  virtual ~Clock() = default;
  virtual time_point now() const = 0;
  // Completes after `d` on the caller's executor. Cancellable (the losing
  // side of `a || b`): then throws system_error(operation_aborted).
  virtual asio::awaitable<void> sleep(duration d) = 0;
};

class SteadyClock final : public Clock {
 public:
  time_point now() const override { return std::chrono::steady_clock::now(); }
  asio::awaitable<void> sleep(duration d) override {
    asio::steady_timer timer(co_await asio::this_coro::executor, d);
    co_await timer.async_wait(asio::use_awaitable);
  }
};

inline std::shared_ptr<Clock> steady_clock() {
  static const std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
  return clock;
}

// Time stands still until set_now() moves it forward; sleepers whose
// deadline has come are then woken. next_deadline() lets a test step from
// one deadline to the next so every pause ends at its exact instant.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(time_point start = time_point(std::chrono::hours(1))) : now_(start) {}

  time_point now() const override {
    std::lock_guard<std::mutex> lock(mu_);
    return now_;
  }

  asio::awaitable<void> sleep(duration d) override {
    time_point deadline;
    std::multiset<time_point>::iterator entry;
    {
      std::lock_guard<std::mutex> lock(mu_);
      deadline = now_ + d;
      entry = deadlines_.insert(deadline);
    }
    struct Unregister {
      ManualClock& clock;
      std::multiset<time_point>::iterator entry;
      ~Unregister() {
        std::lock_guard<std::mutex> lock(clock.mu_);
        clock.deadlines_.erase(entry);
      }
    } unregister{*this, entry};
    for (;;) {
      co_await fw::detail::park_until(mu_, waiters_, [&] { return now_ >= deadline; });
      std::lock_guard<std::mutex> lock(mu_);
      if (now_ >= deadline) co_return;
    }
  }

  // Moves time to `t` (never backwards) and wakes the sleepers.
  void set_now(time_point t) {
    std::lock_guard<std::mutex> lock(mu_);
    if (t > now_) now_ = t;
    waiters_.wake_all();
  }

  // The earliest deadline of a sleeper still waiting, if any.
  std::optional<time_point> next_deadline() const {
    std::lock_guard<std::mutex> lock(mu_);
    if (deadlines_.empty()) return std::nullopt;
    return *deadlines_.begin();
  }

 private:
  mutable std::mutex mu_;
  time_point now_;
  std::multiset<time_point> deadlines_;
  fw::detail::WaitList waiters_;
};

}  // namespace quillmere
