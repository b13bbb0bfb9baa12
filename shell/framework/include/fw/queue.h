// An unbounded queue with many senders and one receiver, for coroutines.
// Senders are cheap to copy and may send from any thread; the receiver's
// coroutine resumes on its own executor. The receiver sees the end once the
// last sender is gone and everything sent before has been received.
//
// Races: `co_await (rx.recv() || other)` works; the losing receive is
// cancelled through its cancellation slot and takes nothing out of the queue,
// provided the racing branches are serialised (the coroutine runs on a strand
// or a single-threaded executor).
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <boost/asio/awaitable.hpp>

#include "fw/detail/wait_list.h"

namespace fw::queue {

namespace asio = boost::asio;

namespace detail {

template <class T>
struct State {
  std::mutex mu;
  std::deque<T> items;
  std::size_t senders = 0;
  bool receiving = true;  // false once the receiver is gone or closed
  fw::detail::WaitList waiters;
};

}  // namespace detail

template <class T>
class Receiver;

template <class T>
class Sender {
 public:
  Sender(const Sender& other) : Sender(other.state_) {}
  Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
  Sender& operator=(Sender other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Sender() { release(); }

  // Queues the value; false (and the value dropped) when the receiver is
  // gone or closed.
  bool send(T value) {
    std::lock_guard<std::mutex> lock(state_->mu);
    if (!state_->receiving) return false;
    state_->items.push_back(std::move(value));
    state_->waiters.wake_all();
    return true;
  }

  bool is_closed() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return !state_->receiving;
  }

 private:
  template <class U>
  friend std::pair<Sender<U>, Receiver<U>> channel();

  explicit Sender(std::shared_ptr<detail::State<T>> state) : state_(std::move(state)) {
    std::lock_guard<std::mutex> lock(state_->mu);
    ++state_->senders;
  }

  void release() {
    if (!state_) return;
    std::lock_guard<std::mutex> lock(state_->mu);
    if (--state_->senders == 0) state_->waiters.wake_all();
  }

  std::shared_ptr<detail::State<T>> state_;
};

template <class T>
class Receiver {
 public:
  Receiver(Receiver&& other) noexcept : state_(std::move(other.state_)) {}
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() { release(); }

  // The oldest queued value, waiting for one when the queue is empty; nullopt
  // once the last sender is gone and the queue is drained. Throws
  // system_error(operation_aborted) when cancelled, leaving the queue as it
  // was. The receiver must outlive the wait.
  asio::awaitable<std::optional<T>> recv() {
    std::shared_ptr<detail::State<T>> state = state_;
    for (;;) {
      co_await fw::detail::park_until(state->mu, state->waiters,
                                      [&] { return !state->items.empty() || state->senders == 0; });
      std::lock_guard<std::mutex> lock(state->mu);
      if (!state->items.empty()) {
        std::optional<T> value(std::move(state->items.front()));
        state->items.pop_front();
        co_return value;
      }
      if (state->senders == 0) co_return std::nullopt;
    }
  }

  // The oldest queued value, or nullopt when none is queued right now.
  std::optional<T> try_recv() {
    std::lock_guard<std::mutex> lock(state_->mu);
    if (state_->items.empty()) return std::nullopt;
    std::optional<T> value(std::move(state_->items.front()));
    state_->items.pop_front();
    return value;
  }

  // Refuses further sends; values already queued can still be received.
  // Destroying the receiver closes it and drops what is still queued.
  void close() {
    std::lock_guard<std::mutex> lock(state_->mu);
    state_->receiving = false;
  }

 private:
  template <class U>
  friend std::pair<Sender<U>, Receiver<U>> channel();

  explicit Receiver(std::shared_ptr<detail::State<T>> state) : state_(std::move(state)) {}

  // Senders may live on; what they queued is freed now, outside the lock.
  void release() {
    if (!state_) return;
    std::deque<T> dropped;
    std::lock_guard<std::mutex> lock(state_->mu);
    state_->receiving = false;
    dropped.swap(state_->items);
  }

  std::shared_ptr<detail::State<T>> state_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> channel() {
  auto state = std::make_shared<detail::State<T>>();
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace fw::queue
