/*
 * Builds the tray icon and turns its clicks and menu choices into showing the main window or
 * exiting; `build_tray` registers both handlers, and the menu handler compares ids with the
 * constants the menu was built from.
 */
#include "tray_handlers.h"

#include "main_window.h"
#include "state.h"

namespace quillmere {

fw::Result<fw::Tray> build_tray(const fw::AppHandle& app) {
  auto menu = fw::make_menu({
      {kOpenItem, "Open Quillmere", true},
      {kQuitItem, "Quit Quillmere", true},
  });
  if (!menu) return fw::err(menu.error());

  fw::TrayBuilder tray(app, kTrayId);
  tray.tooltip(kTrayTooltip)
      .menu(std::move(menu).value())
      .menu_on_left_click(false)
      .on_menu_event(on_tray_menu_event)
      .on_tray_icon_event(on_tray_icon_event);
  if (const fw::Icon& icon = app.context().default_window_icon; !icon.rgba.empty()) tray.icon(icon);
  return tray.build();
}

void on_tray_icon_event(const fw::AppHandle& app, const fw::TrayIconEvent& event) {
  // Press and release differ in `button_state`; matching only Up keeps one click from acting
  // twice.
  if (event.kind == fw::TrayIconEventKind::Click && event.button == fw::MouseButton::Left &&
      event.button_state == fw::MouseButtonState::Up) {
    show_main_window(app);
  }
}

void on_tray_menu_event(const fw::AppHandle& app, const fw::MenuEvent& event) {
  if (event.id == kOpenItem) {
    show_main_window(app);
  } else if (event.id == kQuitItem) {
    // From here on a close request closes the window for real.
    app.state<AppState>().quitting.store(true);
    // Comes after the store, so a close request during the exit already finds `quitting` set.
    app.exit(0);
  }
}

}  // namespace quillmere
