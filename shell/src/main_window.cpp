#include "main_window.h"

#include <algorithm>

#include "calls/call_service.h"
#include "fw/app.h"
#include "module_logger.h"
#include "state.h"
#include "toast.h"

namespace quillmere {

namespace {

constexpr const char* kMainLabel = "main";
constexpr fw::LogicalSize kCompactSize{420, 560};
constexpr fw::LogicalSize kExpandedMaxSize{1280, 832};
constexpr fw::LogicalSize kExpandedMaxMinSize{940, 640};

struct ExpandedSizes {
  fw::LogicalSize size, min_size;
};

// 90 % of the logical work area, capped; the minimum 80 % of that, capped.
ExpandedSizes expanded_sizes(const std::optional<fw::Monitor>& monitor) {
  if (!monitor) return {kExpandedMaxSize, kExpandedMaxMinSize};
  const double scale = monitor->scale_factor;
  const double work_width = monitor->work_area_size.width / scale;
  const double work_height = monitor->work_area_size.height / scale;
  const fw::LogicalSize size{std::min(0.9 * work_width, kExpandedMaxSize.width),
                             std::min(0.9 * work_height, kExpandedMaxSize.height)};
  const fw::LogicalSize min_size{std::min(0.8 * size.width, kExpandedMaxMinSize.width),
                                 std::min(0.8 * size.height, kExpandedMaxMinSize.height)};
  return {size, min_size};
}

void on_close_requested(const fw::AppHandle& app, const fw::Window& window, const fw::WindowEvent& event) {
  // After "Quit" the windows close for real and the process ends.
  if (app.state<AppState>().quitting.load()) return;
  if (window.label() != kMainLabel && window.label() != kToastLabel) return;
  // The program lives on in the tray.
  event.prevent_close();
  (void)window.hide();
}

// The calls of the main window's page are the page's: a document that goes
// (a reload, a navigation, the sign-in page after a sign-out, its web
// process ending) takes its calls with it, so no microphone stays live
// behind a page that can no longer show or end the call.
void end_calls_of_gone_pages(const fw::AppHandle& app, const fw::Window& window, const fw::WindowEvent& event) {
  if (window.label() != kMainLabel) return;
  auto* calls = app.try_state<calls::CallService>();
  if (calls == nullptr) return;
  if (event.kind == fw::WindowEventKind::Destroyed) {
    calls->end_all_calls();
  } else {
    calls->main_document_changed(event.document);
  }
}

}  // namespace

void show_main_window(const fw::AppHandle& app) {
  auto main = app.get_window(kMainLabel);
  if (!main) {
    module_logger("quillmere_lib::main_window")->error("no main window to show");
    return;
  }
  (void)main->show();
  (void)main->unminimize();
  (void)main->set_focus();
}

void set_main_layout(const fw::AppHandle& app, bool expanded) {
  auto main = app.get_window(kMainLabel);
  if (!main) return;
  if (main->is_resizable().value_or(false) == expanded) return;

  if (expanded) {
    const ExpandedSizes sizes = expanded_sizes(main->current_monitor());
    (void)main->set_resizable(true);
    (void)main->set_size(sizes.size);
    (void)main->set_min_size(sizes.min_size);
    (void)main->center();
    return;
  }
  (void)main->set_fullscreen(false);
  (void)main->unmaximize();
  (void)main->set_min_size(std::nullopt);
  (void)main->set_size(kCompactSize);
  (void)main->set_resizable(false);
  (void)main->center();
}

void on_window_event(const fw::Window& window, const fw::WindowEvent& event) {
  auto app = window.app_handle();
  if (!app) return;
  switch (event.kind) {
    case fw::WindowEventKind::Focused:
      if (window.label() != kMainLabel) return;
      if (event.focused) {
        module_logger("quillmere_lib")->info("main window focused; toast handed to the in-app UI");
        hide_toast(*app);
      } else {
        module_logger("quillmere_lib")->info("main window lost focus; offering any waiting ring on the toast");
        refresh_toast(*app);
      }
      return;
    case fw::WindowEventKind::CloseRequested:
      on_close_requested(*app, window, event);
      return;
    case fw::WindowEventKind::DocumentCommitted:
    case fw::WindowEventKind::PageProcessEnded:
    case fw::WindowEventKind::Destroyed:
      end_calls_of_gone_pages(*app, window, event);
      return;
  }
}

}  // namespace quillmere
