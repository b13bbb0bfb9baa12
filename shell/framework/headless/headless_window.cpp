/*
 * Turns window operations into edits of an in-memory WindowState. An operation locks the mutex
 * shared with the backend and calls enter(), which logs it and answers an error if the window is
 * destroyed or a test injected a failure; only past that does the state change. change() and
 * query() wrap this for plain setters and flags, while set_focus, center, current_monitor and emit
 * call enter() themselves because they need other checks or results.
 */
#include <cmath>
#include <sstream>

#include "shared.h"

namespace fw::headless {

namespace {

// 1564 rather than 1564.000000, 921.6 rather than 921.600000.
std::string num(double value) {
  // The default format keeps six significant digits, so 1234567 would read 1.23457e+06.
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string size_text(LogicalSize size) { return num(size.width) + "," + num(size.height); }
std::string flag(bool on) { return on ? "true" : "false"; }

}  // namespace

// Takes no lock: create_window builds the window while holding the shared mutex, which is not
// recursive.
HeadlessWindow::HeadlessWindow(std::shared_ptr<Shared> shared, WindowConfig config, WindowEventSink events,
                               std::optional<Monitor> monitor)
    : shared_(std::move(shared)), config_(std::move(config)), events_(std::move(events)) {
  state_.visible = config_.visible;
  // A window that starts hidden is unfocused whatever the configuration asks.
  state_.focused = config_.visible && config_.focused;
  state_.resizable = config_.resizable;
  state_.always_on_top = config_.always_on_top;
  state_.size = config_.size;
  state_.min_size = config_.min_size;
  state_.monitor = monitor;
}

WindowState HeadlessWindow::state() const {
  std::lock_guard lock(shared_->mutex);
  return state_;
}

void HeadlessWindow::with_state(const std::function<void(WindowState&)>& change) {
  std::lock_guard lock(shared_->mutex);
  // Runs under the lock, so the callback must touch only the state it is given: a call to state()
  // or show() from it would lock the mutex twice.
  change(state_);
}

void HeadlessWindow::fail(const std::string& op, std::optional<std::string> error) {
  std::lock_guard lock(shared_->mutex);
  if (error) {
    failing_[op] = *error;
  } else {
    failing_.erase(op);
  }
}

std::vector<EmittedEvent> HeadlessWindow::events() const {
  std::lock_guard lock(shared_->mutex);
  return emitted_;
}

// Callers hold shared_->mutex.
Result<void> HeadlessWindow::enter(const std::string& op, const std::string& call) {
  // The order matters: a refused call is logged too, and a destroyed window says so before any
  // injected failure. Failures are looked up by op, not by the logged text, so one for set_size
  // matches set_size(800,600) and every other size.
  shared_->calls.push_back(config_.label + "." + call);
  if (state_.destroyed) return Error{"window `" + config_.label + "` was destroyed"};
  if (auto failing = failing_.find(op); failing != failing_.end()) return Error{failing->second};
  return {};
}

Result<void> HeadlessWindow::change(const std::string& op, const std::string& call,
                                    const std::function<void(WindowState&)>& f) {
  std::lock_guard lock(shared_->mutex);
  auto entered = enter(op, call);
  if (entered) f(state_);
  return entered;
}

Result<bool> HeadlessWindow::query(const std::string& op, bool WindowState::*field) {
  std::lock_guard lock(shared_->mutex);
  if (auto entered = enter(op, op); !entered) return Error{entered.error()};
  return state_.*field;
}

Result<void> HeadlessWindow::show() {
  return change("show", "show", [](WindowState& s) { s.visible = true; });
}
Result<void> HeadlessWindow::hide() {
  return change("hide", "hide", [](WindowState& s) {
    s.visible = false;
    // Focus goes with visibility, and show() does not bring it back.
    s.focused = false;
  });
}
Result<void> HeadlessWindow::unminimize() {
  return change("unminimize", "unminimize", [](WindowState& s) { s.minimized = false; });
}
Result<void> HeadlessWindow::set_focus() {
  // As on a desktop, a hidden window cannot take focus.
  std::lock_guard lock(shared_->mutex);
  if (auto entered = enter("set_focus", "set_focus"); !entered) return entered;
  // Tested after enter(), so the refused attempt is still in the log.
  if (!state_.visible) return Error{"window `" + config_.label + "` is hidden"};
  state_.focused = true;
  return {};
}
Result<void> HeadlessWindow::set_resizable(bool resizable) {
  return change("set_resizable", "set_resizable(" + flag(resizable) + ")",
                [=](WindowState& s) { s.resizable = resizable; });
}
Result<void> HeadlessWindow::set_fullscreen(bool fullscreen) {
  return change("set_fullscreen", "set_fullscreen(" + flag(fullscreen) + ")",
                [=](WindowState& s) { s.fullscreen = fullscreen; });
}
Result<void> HeadlessWindow::unmaximize() {
  return change("unmaximize", "unmaximize", [](WindowState& s) { s.maximized = false; });
}
Result<void> HeadlessWindow::set_size(LogicalSize size) {
  return change("set_size", "set_size(" + size_text(size) + ")", [=](WindowState& s) { s.size = size; });
}
Result<void> HeadlessWindow::set_min_size(std::optional<LogicalSize> size) {
  return change("set_min_size", "set_min_size(" + (size ? size_text(*size) : "none") + ")",
                [=](WindowState& s) { s.min_size = size; });
}
Result<void> HeadlessWindow::set_position(PhysicalPosition position) {
  return change("set_position", "set_position(" + std::to_string(position.x) + "," + std::to_string(position.y) + ")",
                [=](WindowState& s) { s.position = position; });
}
Result<void> HeadlessWindow::set_always_on_top(bool on_top) {
  return change("set_always_on_top", "set_always_on_top(" + flag(on_top) + ")",
                [=](WindowState& s) { s.always_on_top = on_top; });
}

Result<void> HeadlessWindow::center() {
  std::lock_guard lock(shared_->mutex);
  if (auto entered = enter("center", "center"); !entered) return entered;
  if (!state_.monitor) return Error{"window `" + config_.label + "` is on no monitor"};
  const Monitor& m = *state_.monitor;
  // The size is logical and the work area physical, so the size is scaled first. On the default
  // monitor at scale 1.0, 800 by 600 lands at (560,220); at scale 1.5 it covers 1200 by 900 and
  // lands at (360,70). A window larger than the work area starts before the area's origin.
  const double width = state_.size.width * m.scale_factor;
  const double height = state_.size.height * m.scale_factor;
  state_.position = PhysicalPosition{
      static_cast<int32_t>(std::lround(m.work_area_position.x + (m.work_area_size.width - width) / 2)),
      static_cast<int32_t>(std::lround(m.work_area_position.y + (m.work_area_size.height - height) / 2))};
  return {};
}

Result<bool> HeadlessWindow::is_visible() { return query("is_visible", &WindowState::visible); }
Result<bool> HeadlessWindow::is_focused() { return query("is_focused", &WindowState::focused); }
Result<bool> HeadlessWindow::is_minimized() { return query("is_minimized", &WindowState::minimized); }
Result<bool> HeadlessWindow::is_resizable() { return query("is_resizable", &WindowState::resizable); }

std::optional<Monitor> HeadlessWindow::current_monitor() {
  std::lock_guard lock(shared_->mutex);
  // No monitor, a destroyed window and an injected failure all give nullopt.
  if (!enter("current_monitor", "current_monitor")) return std::nullopt;
  return state_.monitor;
}

Result<void> HeadlessWindow::emit(const std::string& event, const Json& payload) {
  std::lock_guard lock(shared_->mutex);
  auto entered = enter("emit", "emit(" + event + ")");
  // A refused emit appears in the call log but not in events(); the log holds the event name
  // without its payload.
  if (entered) emitted_.push_back(EmittedEvent{event, payload});
  return entered;
}

}  // namespace fw::headless
