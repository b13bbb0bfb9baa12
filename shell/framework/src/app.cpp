#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app_inner.h"
#include "fw/logging.h"
#include "fw/runtime.h"

namespace fw {

namespace {

// Main thread, once the loop is over: nothing of the program stays on screen
// while it ends.
void leave_screen(AppInner& app) {
  std::vector<Window> windows;
  {
    std::lock_guard lock(app.windows_mutex);
    windows = app.windows;
  }
  for (const auto& window : windows) (void)window.backend()->hide();
  for (const auto& tray : app.trays) tray->hide();
  app.backend->flush();
}

}  // namespace

void end_process(int code) {
  log_sink()->flush();
  std::fflush(nullptr);
  ::_exit(code);
}

Result<int> App::run(BackgroundTasks tasks) {
  AppInner& app = *inner_;
  std::optional<std::string> setup_error;

  app.main->start();
  const int code = app.backend->run_loop([&] {
    if (app.setup_done) return;
    app.setup_done = true;
    if (!app.setup_hook) return;
    AppHandle handle(inner_);
    if (auto done = app.setup_hook(handle); !done) {
      setup_error = done.error();
      app.backend->exit(1);
    }
  });
  leave_screen(app);
  // Callers still waiting for the main thread get an error from now on.
  app.main->stop();
  // The loop is over: end the background tasks in order, before exit()
  // tears down what they might still use; or leave them to the end of the
  // process.
  if (tasks == BackgroundTasks::Join) app.runtime->shutdown();

  if (setup_error) return Error{"error encountered during setup hook: " + *setup_error};
  return code;
}

}  // namespace fw
