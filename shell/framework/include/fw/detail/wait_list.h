// The waiting half shared by the change-notification channel and the queue:
// a coroutine parks until a condition on some shared state holds, and any
// thread can wake every parked coroutine.
//
// Each parked coroutine waits on a steady_timer of its own that never
// expires; waking cancels the timer. This keeps the parked completion handler
// inside the executor's own timer queue, so per-operation cancellation (the
// losing branch of `a || b`) and the destruction of an io_context with
// coroutines still parked both behave as for any Asio timer.
#pragma once

#include <list>
#include <mutex>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/cancellation_state.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/system/system_error.hpp>

namespace fw::detail {

namespace asio = boost::asio;

// The parked coroutines of one shared state. Every member is used under the
// mutex that guards that state.
class WaitList {
 public:
  using Entry = std::list<asio::steady_timer*>::iterator;

  // Wakes every parked coroutine once. Entries stay until their owners
  // resume and remove them, so waking twice before that is harmless.
  void wake_all() {
    for (asio::steady_timer* timer : timers_) timer->cancel();
  }

  std::size_t size() const { return timers_.size(); }

  Entry add(asio::steady_timer* timer) { return timers_.insert(timers_.end(), timer); }
  void remove(Entry entry) { timers_.erase(entry); }

 private:
  std::list<asio::steady_timer*> timers_;
};

// Suspends the calling coroutine until `ready()` holds (checked under `mu`)
// or the list is woken, and then resumes it on its own executor. It always
// suspends, also when `ready()` already holds: a coroutine that lost a race
// (`a || b`) has its cancellation delivered before it resumes, and must then
// leave the shared state untouched. Throws operation_aborted when the
// coroutine was cancelled. The caller re-checks the state afterwards.
template <class Ready>
asio::awaitable<void> park_until(std::mutex& mu, WaitList& waiters, Ready ready) {
  asio::steady_timer timer(co_await asio::this_coro::executor, asio::steady_timer::time_point::max());

  // Removes the entry before the timer goes away, under the lock, so a waking
  // thread never sees a destroyed timer.
  struct Registration {
    std::mutex& mu;
    WaitList& waiters;
    bool active = false;
    WaitList::Entry entry{};
    ~Registration() {
      if (!active) return;
      std::lock_guard<std::mutex> lock(mu);
      waiters.remove(entry);
    }
  } registration{mu, waiters};

  // The timer wait starts under the lock: a wake-up from another thread
  // either comes before (then `ready()` holds now) or finds the wait pending.
  auto initiate = [&](auto handler) {
    std::lock_guard<std::mutex> lock(mu);
    timer.async_wait(std::move(handler));
    if (ready()) {
      timer.cancel();
    } else {
      registration.entry = waiters.add(&timer);
      registration.active = true;
    }
  };
  auto token = asio::as_tuple(asio::use_awaitable);
  (void)co_await asio::async_initiate<decltype(token), void(boost::system::error_code)>(initiate, token);

  asio::cancellation_state cancel = co_await asio::this_coro::cancellation_state;
  if (cancel.cancelled() != asio::cancellation_type::none) {
    throw boost::system::system_error(asio::error::operation_aborted);
  }
}

}  // namespace fw::detail
