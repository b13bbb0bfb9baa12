// The main window after an Accept in the toast. Shown at once, the window
// makes the pages' web process lay out and paint the whole page while the
// page is still negotiating the call (the acquire, the offer, the far end's
// answer and candidates all pass through it), and the caller is heard that
// much later. So it is held back until the call's connection is up or has
// failed, or the leg prepared while the ring rang is taken, and comes
// forward after kLimit whatever happens (a page that makes no leg).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

namespace fw {
class AppHandle;
}

namespace quillmere::calls {
class CallService;
}

namespace quillmere {

class AcceptReveal {
 public:
  // Runs `task` on the main thread after `delay`.
  using Later = std::function<void(std::chrono::milliseconds delay, std::function<void()> task)>;
  static constexpr std::chrono::milliseconds kLimit{250};

  // Without `later` (set_later) the window comes forward at once.
  explicit AcceptReveal(Later later = nullptr) : later_(std::move(later)) {}
  void set_later(Later later) { later_ = std::move(later); }

  // The Accept was handed to the page: "main" comes forward on release(),
  // kLimit from now at the latest. Main thread.
  void hold(const fw::AppHandle& app);
  // A held window comes forward now; nothing happens when none is held.
  // Main thread.
  void release(const fw::AppHandle& app);

 private:
  Later later_;
  std::uint64_t turn_ = 0;
  bool held_ = false;
};

// A held window comes forward when the service tells that a call settled.
void reveal_when_calls_settle(calls::CallService& service);

// The program's delay: the shared runtime's timer, then the main thread.
AcceptReveal::Later runtime_later(const fw::AppHandle& app);

}  // namespace quillmere
