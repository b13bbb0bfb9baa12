/*
 * Forwards window operations to the backend's window, moving them to the main thread first. A
 * Window is a light handle: copies share one backend object and one MainThread, and refer to the
 * application weakly. Most operations go through on_main, which returns the backend's own result
 * or error; current_monitor has no error to return and uses run_sync instead.
 */
#include "fw/window.h"

#include "fw/app.h"
#include "fw/backend.h"
#include "main_thread.h"

namespace fw {

// The application keeps Windows in its own list, so a strong pointer back to it would form a cycle
// and neither would be freed.
Window::Window(std::shared_ptr<WindowBackend> backend, std::shared_ptr<MainThread> main, std::weak_ptr<AppInner> app)
    : backend_(std::move(backend)), main_(std::move(main)), app_(std::move(app)) {}

// Empty once the application has gone. Otherwise the handle takes over the strong pointer just
// locked, so the application cannot vanish between the check and the use.
std::optional<AppHandle> Window::app_handle() const {
  auto app = app_.lock();
  if (!app) return std::nullopt;
  return AppHandle(std::move(app));
}

// Read on the calling thread, without a hop. The reference points into the backend object, which
// this Window keeps alive.
const std::string& Window::label() const { return backend_->label(); }

namespace {

// Every operation is one backend call made on the main thread.
template <class T, class Op>
Result<T> on_main(MainThread& main, const std::shared_ptr<WindowBackend>& window, Op op) {
  // The lambda borrows `op` and `window` by reference, which holds because call() hands back the
  // operation's result and so has to wait for it.
  return main.call<T>([&]() -> Result<T> { return op(*window); });
}

}  // namespace

Result<void> Window::show() const {
  return on_main<void>(*main_, backend_, [](WindowBackend& w) { return w.show(); });
}
Result<void> Window::hide() const {
  return on_main<void>(*main_, backend_, [](WindowBackend& w) { return w.hide(); });
}
Result<void> Window::unminimize() const {
  return on_main<void>(*main_, backend_, [](WindowBackend& w) { return w.unminimize(); });
}
Result<void> Window::set_focus() const {
  return on_main<void>(*main_, backend_, [](WindowBackend& w) { return w.set_focus(); });
}
Result<void> Window::set_resizable(bool resizable) const {
  return on_main<void>(*main_, backend_, [=](WindowBackend& w) { return w.set_resizable(resizable); });
}
Result<void> Window::set_fullscreen(bool fullscreen) const {
  return on_main<void>(*main_, backend_, [=](WindowBackend& w) { return w.set_fullscreen(fullscreen); });
}
Result<void> Window::unmaximize() const {
  return on_main<void>(*main_, backend_, [](WindowBackend& w) { return w.unmaximize(); });
}
Result<void> Window::set_size(LogicalSize size) const {
  return on_main<void>(*main_, backend_, [=](WindowBackend& w) { return w.set_size(size); });
}
Result<void> Window::set_min_size(std::optional<LogicalSize> size) const {
  return on_main<void>(*main_, backend_, [=](WindowBackend& w) { return w.set_min_size(size); });
}
Result<void> Window::set_position(PhysicalPosition position) const {
  return on_main<void>(*main_, backend_, [=](WindowBackend& w) { return w.set_position(position); });
}
Result<void> Window::set_always_on_top(bool on_top) const {
  return on_main<void>(*main_, backend_, [=](WindowBackend& w) { return w.set_always_on_top(on_top); });
}
Result<void> Window::center() const {
  return on_main<void>(*main_, backend_, [](WindowBackend& w) { return w.center(); });
}

Result<bool> Window::is_visible() const {
  return on_main<bool>(*main_, backend_, [](WindowBackend& w) { return w.is_visible(); });
}
Result<bool> Window::is_focused() const {
  return on_main<bool>(*main_, backend_, [](WindowBackend& w) { return w.is_focused(); });
}
Result<bool> Window::is_minimized() const {
  return on_main<bool>(*main_, backend_, [](WindowBackend& w) { return w.is_minimized(); });
}
Result<bool> Window::is_resizable() const {
  return on_main<bool>(*main_, backend_, [](WindowBackend& w) { return w.is_resizable(); });
}

std::optional<Monitor> Window::current_monitor() const {
  std::optional<Monitor> monitor;
  // The task writes to a local variable, so run_sync must finish it before returning. No monitor
  // is reported as an empty optional.
  main_->run_sync([&] { monitor = backend_->current_monitor(); });
  return monitor;
}

Result<void> Window::emit(const std::string& event, const Json& payload) const {
  // Event and payload are borrowed rather than copied, since the caller's values outlive the
  // waiting call.
  return on_main<void>(*main_, backend_, [&](WindowBackend& w) { return w.emit(event, payload); });
}

}  // namespace fw
