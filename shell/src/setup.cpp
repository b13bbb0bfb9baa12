#include "setup.h"

#include <algorithm>
#include <memory>

#include "fw/logging.h"
#include "fw/runtime.h"
#include "main_window.h"
#include "session.h"
#include "state.h"
#include "tray_handlers.h"
#include "ws_listener.h"

namespace quillmere {

// The ring listener's supervisor, then its idle watchdog: detached tasks on
// the shared runtime, each with its own copy of the application handle.
void start_listener_tasks(const fw::AppHandle& app) {
  app.runtime().spawn(listener_supervisor(app));
  app.runtime().spawn(listener_watchdog(app));
}

bool is_dev_identifier(std::string_view identifier) { return identifier.ends_with(".dev"); }

fw::Result<void> setup(fw::AppHandle& app) {
  if (is_dev_identifier(app.context().config.identifier)) {
    if (auto installed = app.add_plugin(std::make_shared<fw::LoggingPlugin>()); !installed) return installed;
  }

  if (auto tray = build_tray(app); !tray) return fw::err(tray.error());

  // Before the layout and the listener tasks, so both see the stored session.
  const bool signed_in = [&] {
    auto session = app.state<AppState>().session.lock();
    session->creds = restore_session(app);
    return session->creds.has_value();
  }();
  set_main_layout(app, signed_in);

  const auto& args = app.args();
  if (std::find(args.begin(), args.end(), kAutostartArg) == args.end()) show_main_window(app);

  start_listener_tasks(app);
  return {};
}

void on_second_instance(const fw::AppHandle& app, const std::vector<std::string>& /*args*/,
                        const std::string& /*cwd*/) {
  show_main_window(app);
}

}  // namespace quillmere
