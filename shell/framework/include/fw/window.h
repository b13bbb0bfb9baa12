// A handle to one window. Handles are cheap to copy and may be used from any
// thread: operations are carried out on the main thread (the caller waits for
// the answer when it is not on it). Every operation can fail, for example
// when the window was destroyed meanwhile.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "fw/geometry.h"
#include "fw/json.h"
#include "fw/result.h"

namespace fw {

class WindowBackend;
class MainThread;
class AppHandle;
struct AppInner;

class Window {
 public:
  Window(std::shared_ptr<WindowBackend> backend, std::shared_ptr<MainThread> main,
         std::weak_ptr<AppInner> app = {});

  const std::string& label() const;
  // The application the window belongs to, so a window-event handler can
  // reach the managed state; none once the application is gone.
  std::optional<AppHandle> app_handle() const;

  Result<void> show() const;
  Result<void> hide() const;
  Result<void> unminimize() const;
  Result<void> set_focus() const;
  Result<void> set_resizable(bool resizable) const;
  Result<void> set_fullscreen(bool fullscreen) const;
  Result<void> unmaximize() const;
  Result<void> set_size(LogicalSize size) const;
  Result<void> set_min_size(std::optional<LogicalSize> size) const;
  Result<void> set_position(PhysicalPosition position) const;
  Result<void> set_always_on_top(bool on_top) const;
  Result<void> center() const;

  Result<bool> is_visible() const;
  Result<bool> is_focused() const;
  Result<bool> is_minimized() const;
  Result<bool> is_resizable() const;
  std::optional<Monitor> current_monitor() const;

  // Delivers a named event with a JSON payload to this window's pages.
  Result<void> emit(const std::string& event, const Json& payload) const;

  const std::shared_ptr<WindowBackend>& backend() const { return backend_; }

 private:
  std::shared_ptr<WindowBackend> backend_;
  std::shared_ptr<MainThread> main_;
  std::weak_ptr<AppInner> app_;
};

}  // namespace fw
