// The shell's one piece of shared state, used at the same time by the main
// thread (commands, window and tray handlers) and by the ring listener's
// tasks on the runtime's workers. Every field except the notifications and
// `quitting` sits behind its own short-held mutex. Where both ring locks are
// taken, `waiting_rings` comes before `accepted_ring`; no lock is held while a
// window is touched or the toast is refreshed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fw/queue.h"
#include "fw/watch.h"
#include "protocol.h"
#include "session.h"

namespace fw {
class AppHandle;
}

namespace quillmere {

// A value reachable only through its lock.
template <class T>
class Guarded {
 public:
  class Lock {
   public:
    explicit Lock(Guarded& owner) : lock_(owner.mu_), value_(&owner.value_) {}
    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }

   private:
    std::unique_lock<std::mutex> lock_;
    T* value_;
  };

  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}

  Lock lock() { return Lock(*this); }
  T get() {
    std::lock_guard<std::mutex> guard(mu_);
    return value_;
  }

 private:
  std::mutex mu_;
  T value_{};
};

struct SessionSlot {
  std::optional<SessionCreds> creds;
  bool listener_enabled = false;
};

struct AcceptedRing {
  IncomingRing ring;
  std::chrono::steady_clock::time_point accepted_at;
};

enum class ListenerStatus : std::uint8_t {
  Idle = 0,      // no usable credentials, or the listener task has ended
  Running = 1,   // a session attempt is under way
  Rejected = 2,  // the service refused the token; waiting for a session change
};

class AppState {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // `now` reads the monotonic clock; tests pass their own.
  explicit AppState(Clock now = &std::chrono::steady_clock::now);
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  fw::watch::Notify session_changed;
  Guarded<SessionSlot> session;
  fw::watch::Sender<bool> network_online{true};
  fw::watch::Notify listener_kick;
  Guarded<std::vector<IncomingRing>> waiting_rings;  // oldest first, ring_id unique
  Guarded<std::optional<AcceptedRing>> accepted_ring;
  Guarded<std::optional<fw::queue::Sender<std::string>>> outbound;
  std::atomic<bool> quitting{false};
  Guarded<ListenerStatus> listener_status{ListenerStatus::Idle};

  std::optional<IncomingRing> first_waiting_ring();
  // False, and nothing changed, when a waiting ring has the same ring_id.
  bool push_ring(IncomingRing ring);
  bool is_ring_live(const std::string& ring_id);
  std::optional<IncomingRing> take_waiting_ring(const std::string& ring_id);
  // Moves a waiting ring into the accepted slot (replacing any ring accepted
  // before); none and nothing changed when it is not waiting.
  std::optional<IncomingRing> accept_waiting_ring(const std::string& ring_id);
  // Empties the accepted slot; a ring accepted 60 s or more ago is dropped.
  std::optional<IncomingRing> take_accepted();
  bool remove_ring(const std::string& ring_id);
  void clear_rings(const fw::AppHandle& app);

  void set_outbound(std::optional<fw::queue::Sender<std::string>> sender);
  bool send_outbound(std::string text);

  void set_listener_status(ListenerStatus status);
  std::optional<SessionCreds> listener_credentials();
  void notify_session_changed();

 private:
  Clock now_;
};

}  // namespace quillmere
