// The incoming-call toast: a small always-on-top window in the top-right
// corner of the screen that shows the oldest waiting ring while the main
// window is out of view. It is built on first need, then only hidden and
// shown again.
//
// Every function here may be called from the main thread or from a worker
// thread; none of them holds a lock of AppState while a window is touched.
#pragma once

#include <optional>
#include <string_view>

namespace fw {
class AppHandle;
class Window;
struct Monitor;
}  // namespace fw

namespace quillmere {

inline constexpr std::string_view kToastLabel = "incoming-call";
inline constexpr std::string_view kToastPage = "incoming-call.html";

// A position in logical (device-independent) pixels.
struct LogicalPosition {
  double x = 0;
  double y = 0;
  bool operator==(const LogicalPosition&) const = default;
};

// Brings the toast in line with the oldest waiting ring: hidden when none
// waits, left alone while the main window is in view (the pages show the
// ring then), otherwise shown at the top-right corner with that ring.
void refresh_toast(const fw::AppHandle& app);

// Hides the toast when it exists.
void hide_toast(const fw::AppHandle& app);

// 16 px from the top and right edges of the work area of the toast's monitor;
// none when its monitor cannot be had.
std::optional<LogicalPosition> toast_position(const fw::Window& toast);
LogicalPosition toast_position(const fw::Monitor& monitor);

}  // namespace quillmere
