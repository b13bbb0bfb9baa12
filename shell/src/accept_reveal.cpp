/*
 * Holds the main window back after hold() until release() or a timer brings it forward, whichever
 * comes first. The held flag makes the later of the two do nothing.
 */
#include "accept_reveal.h"

#include <memory>
#include <utility>

#include <boost/asio/steady_timer.hpp>

#include "calls/call_service.h"
#include "fw/app.h"
#include "fw/runtime.h"
#include "main_window.h"

namespace quillmere {

void AcceptReveal::hold(const fw::AppHandle& app) {
  if (!later_) {
    show_main_window(app);
    return;
  }
  held_ = true;
  // Marks which hold a timer belongs to. Hold, release and hold again at 100 ms: the first timer
  // fires at 250 ms with turn 1 against 2 and is ignored, and the second shows the window at 350
  // ms.
  const std::uint64_t turn = ++turn_;
  std::weak_ptr<fw::AppInner> weak = app.inner();
  later_(kLimit, [this, weak, turn] {
    // The lock comes before any member is read, because this object lives in the application's
    // state.
    auto inner = weak.lock();
    if (!inner || !held_ || turn != turn_) return;
    release(fw::AppHandle(inner));
  });
}

void AcceptReveal::release(const fw::AppHandle& app) {
  if (!held_) return;
  held_ = false;
  show_main_window(app);
}

void reveal_when_calls_settle(calls::CallService& service) {
  service.on_call_settled([](const fw::AppHandle& app) { app.state<AcceptReveal>().release(app); });
}

AcceptReveal::Later runtime_later(const fw::AppHandle& app) {
  std::weak_ptr<fw::AppInner> weak = app.inner();
  return [weak](std::chrono::milliseconds delay, std::function<void()> task) {
    auto inner = weak.lock();
    if (!inner) return;
    auto timer = std::make_shared<boost::asio::steady_timer>(fw::AppHandle(inner).runtime().executor(), delay);
    // The handler owns the timer; destroying it earlier would cancel the wait.
    timer->async_wait([timer, weak, task = std::move(task)](const boost::system::error_code& error) mutable {
      if (error) return;
      if (auto inner = weak.lock()) fw::AppHandle(inner).run_on_main(std::move(task));
    });
  };
}

}  // namespace quillmere
