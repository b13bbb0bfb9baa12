#include "toast.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "fw/app.h"
#include "module_logger.h"
#include "protocol.h"
#include "state.h"

namespace quillmere {

namespace {

constexpr const char* kLogTarget = "quillmere_lib::toast";
constexpr const char* kMainLabel = "main";
constexpr double kToastWidth = 340;
constexpr double kToastHeight = 132;
constexpr double kEdgeGap = 16;

// The main window is in view when it is shown, has focus and is not
// minimized. A failed query leans towards showing the toast: a ring must not
// go unseen.
bool main_window_in_view(const fw::AppHandle& app) {
  auto main = app.get_window(kMainLabel);
  if (!main) return false;
  if (!main->is_visible().value_or(false)) return false;
  if (!main->is_focused().value_or(false)) return false;
  return !main->is_minimized().value_or(false);
}

fw::Result<fw::Window> build_toast_window(const fw::AppHandle& app) {
  // Transparent so that only the page's own card with its curved corners
  // shows; created hidden and unfocused so it can be placed first and never
  // takes the keyboard from what the user is doing.
  return app.window_builder(std::string(kToastLabel), std::string(kToastPage))
      .title("Incoming call")
      .inner_size(kToastWidth, kToastHeight)
      .resizable(false)
      .decorations(false)
      .transparent(true)
      .always_on_top(true)
      .visible(false)
      .focused(false)
      .skip_taskbar(true)
      .shadow(false)
      .build();
}

fw::PhysicalPosition to_physical(LogicalPosition position, double scale) {
  return fw::PhysicalPosition{static_cast<std::int32_t>(std::lround(position.x * scale)),
                              static_cast<std::int32_t>(std::lround(position.y * scale))};
}

// The whole refresh, on the main thread: it sees one state of the windows,
// and two refreshes racing from different threads cannot both build the
// window.
void refresh_on_main(const fw::AppHandle& app) {
  auto ring = app.state<AppState>().first_waiting_ring();
  if (!ring) {
    hide_toast(app);
    return;
  }
  auto log = module_logger(kLogTarget);
  if (main_window_in_view(app)) {
    // The pages present the ring themselves; the focus handler has already
    // taken the toast down.
    log->info("app in view \u2014 leaving ring {} to the in-app UI", ring->ring_id);
    return;
  }
  log->info("showing toast for ring {} (main window not in view)", ring->ring_id);

  auto toast = app.get_window(kToastLabel);
  if (toast) {
    (void)app.emit("ring:incoming", to_json(*ring));
  } else {
    // A fresh page asks for the ring itself once it has loaded.
    auto built = build_toast_window(app);
    if (!built) {
      log->error("failed to build incoming-call toast: {}", built.error());
      return;
    }
    toast = std::move(built).value();
  }

  if (auto monitor = toast->current_monitor()) {
    (void)toast->set_position(to_physical(toast_position(*monitor), monitor->scale_factor));
  }
  (void)toast->show();
  // Some window managers drop the keep-above state of a hidden window.
  (void)toast->set_always_on_top(true);
}

}  // namespace

void refresh_toast(const fw::AppHandle& app) {
  app.run_on_main_sync([&] { refresh_on_main(app); });
}

void hide_toast(const fw::AppHandle& app) {
  if (auto toast = app.get_window(kToastLabel)) (void)toast->hide();
}

LogicalPosition toast_position(const fw::Monitor& monitor) {
  const double scale = monitor.scale_factor;
  const double right = (monitor.work_area_position.x + static_cast<double>(monitor.work_area_size.width)) / scale;
  return LogicalPosition{right - kToastWidth - kEdgeGap, monitor.work_area_position.y / scale + kEdgeGap};
}

std::optional<LogicalPosition> toast_position(const fw::Window& toast) {
  auto monitor = toast.current_monitor();
  if (!monitor) return std::nullopt;
  return toast_position(*monitor);
}

}  // namespace quillmere
