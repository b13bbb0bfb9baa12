// The tray icon "quillmere-tray": its menu ("Open Quillmere", "Quit
// Quillmere") and what clicks and menu choices do.
#pragma once

#include "fw/app.h"
#include "fw/tray.h"

namespace quillmere {

inline constexpr const char* kTrayId = "quillmere-tray";
inline constexpr const char* kTrayTooltip = "Quillmere";
inline constexpr const char* kOpenItem = "open";
inline constexpr const char* kQuitItem = "quit";

// The icon with the application's default window icon as its image (when it
// has one); the menu opens on the right click only.
fw::Result<fw::Tray> build_tray(const fw::AppHandle& app);

// The release of a left click shows the main window; every other icon event
// is ignored.
void on_tray_icon_event(const fw::AppHandle& app, const fw::TrayIconEvent& event);

// "open" shows the main window; "quit" sets `quitting` and exits with 0;
// other ids are ignored.
void on_tray_menu_event(const fw::AppHandle& app, const fw::MenuEvent& event);

}  // namespace quillmere
