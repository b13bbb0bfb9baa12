// A change-notification channel for coroutines: one sender holds the current
// value and a version; each receiver remembers the last version it looked at.
// A receiver learns *that* the value changed since it last looked, not how
// many times. Senders may be used from any thread; a waiting coroutine
// resumes on its own executor.
//
// The notification without a value (std::monostate) is `Notify`.
//
// Races: `co_await (rx.changed() || timer.async_wait(use_awaitable))` works;
// the losing wait is cancelled through its cancellation slot and leaves
// nothing behind. A wait that loses the race never marks the change as seen,
// provided the racing branches are serialised (the coroutine runs on a strand
// or a single-threaded executor), so the next changed() reports it. Asio's
// `||` needs that serialisation anyway: on a multi-threaded executor without
// a strand even two racing timers corrupt its cancellation slots.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <variant>

#include <boost/asio/awaitable.hpp>

#include "fw/detail/wait_list.h"

namespace fw::watch {

namespace asio = boost::asio;

namespace detail {

template <class T>
struct State {
  explicit State(T initial) : value(std::move(initial)) {}

  std::mutex mu;
  T value;
  std::uint64_t version = 0;
  bool closed = false;  // the sender is gone
  fw::detail::WaitList waiters;
};

}  // namespace detail

// Read access to the current value; holds the channel's lock while alive, so
// keep it short and never send or wait while holding it.
template <class T>
class Ref {
 public:
  Ref(std::mutex& mu, const T& value) : lock_(mu), value_(&value) {}
  const T& operator*() const { return *value_; }
  const T* operator->() const { return value_; }

 private:
  std::unique_lock<std::mutex> lock_;
  const T* value_;
};

template <class T>
class Receiver {
 public:
  // Completes once the version moved past the one this receiver last saw,
  // marks it seen and returns true. Returns false when the sender is gone and
  // no unseen change is left. Several changes before the call count as one.
  // Throws system_error(operation_aborted) when cancelled. The receiver must
  // outlive the wait, and one receiver serves one waiting task at a time.
  asio::awaitable<bool> changed() {
    std::shared_ptr<detail::State<T>> state = state_;
    const std::uint64_t seen = seen_;
    for (;;) {
      co_await fw::detail::park_until(state->mu, state->waiters,
                                      [&] { return state->version != seen || state->closed; });
      std::lock_guard<std::mutex> lock(state->mu);
      if (state->version != seen) {
        seen_ = state->version;
        co_return true;
      }
      if (state->closed) co_return false;
    }
  }

  // True when the version moved past the one this receiver last saw.
  bool has_changed() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->version != seen_;
  }

  // Treats the current version as seen.
  void mark_seen() {
    std::lock_guard<std::mutex> lock(state_->mu);
    seen_ = state_->version;
  }

  // The current value; neither marks it seen.
  Ref<T> borrow() const { return Ref<T>(state_->mu, state_->value); }
  T get() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->value;
  }

 private:
  template <class>
  friend class Sender;
  Receiver(std::shared_ptr<detail::State<T>> state, std::uint64_t seen) : state_(std::move(state)), seen_(seen) {}

  std::shared_ptr<detail::State<T>> state_;
  std::uint64_t seen_;
};

template <class T>
class Sender {
 public:
  Sender() : Sender(T{}) {}
  explicit Sender(T initial) : state_(std::make_shared<detail::State<T>>(std::move(initial))) {}

  // Destroying the sender closes the channel: waiting receivers return false.
  ~Sender() { close(); }
  Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
  Sender& operator=(Sender&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;

  // Stores the value, bumps the version and wakes every current waiter, also
  // when the value is the same or nobody is subscribed.
  void send(T value) {
    send_if_modified([&](T& current) {
      current = std::move(value);
      return true;
    });
  }

  // Bumps the version without touching the value.
  void notify() {
    send_if_modified([](T&) { return true; });
  }

  // Runs `modify` on the value under the lock; only when it returns true is
  // the version bumped and are the waiters woken. Returns what `modify` said.
  template <class Modify>
  bool send_if_modified(Modify&& modify) {
    std::lock_guard<std::mutex> lock(state_->mu);
    if (!modify(state_->value)) return false;
    ++state_->version;
    state_->waiters.wake_all();
    return true;
  }

  // Stores the value only when it differs from the current one; an equal
  // value neither changes the version nor wakes anyone.
  bool send_if_changed(T value) {
    return send_if_modified([&](T& current) {
      if (current == value) return false;
      current = std::move(value);
      return true;
    });
  }

  // A receiver that treats the current version as already seen.
  Receiver<T> subscribe() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return Receiver<T>(state_, state_->version);
  }

  Ref<T> borrow() const { return Ref<T>(state_->mu, state_->value); }
  T get() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->value;
  }

  // Receivers parked in changed() right now (for diagnostics and tests).
  std::size_t waiter_count() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->waiters.size();
  }

 private:
  void close() {
    if (!state_) return;
    std::lock_guard<std::mutex> lock(state_->mu);
    state_->closed = true;
    state_->waiters.wake_all();
  }

  std::shared_ptr<detail::State<T>> state_;
};

// A notification that carries no value.
using Notify = Sender<std::monostate>;
using NotifyReceiver = Receiver<std::monostate>;

}  // namespace fw::watch
