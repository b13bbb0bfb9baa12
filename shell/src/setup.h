// The setup hook, run once on the main thread when the event loop is ready,
// and the callback of a later launch of the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fw/app.h"

namespace quillmere {

inline constexpr std::string_view kAutostartArg = "--autostart";

// Development identifiers end with ".dev"; only they install log output.
bool is_dev_identifier(std::string_view identifier);

// In order: development logging, the tray icon and its menu, the stored
// session, the main window's layout, showing it unless started at login,
// and the ring listener's background tasks. A logging or tray failure is
// the hook's error.
fw::Result<void> setup(fw::AppHandle& app);

// The setup hook's last step: the ring listener's supervisor, then its idle
// watchdog, each detached on the app's runtime with its own app handle.
void start_listener_tasks(const fw::AppHandle& app);

// A later launch handed over its arguments and working directory: bring the
// main window forward. What was handed over is not looked at.
void on_second_instance(const fw::AppHandle& app, const std::vector<std::string>& args, const std::string& cwd);

}  // namespace quillmere
