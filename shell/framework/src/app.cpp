#include <optional>
#include <string>

#include "app_inner.h"
#include "fw/runtime.h"

namespace fw {

Result<int> App::run() {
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
  // Callers still waiting for the main thread get an error from now on.
  app.main->stop();
  // The loop is over: end the background tasks in order, before exit()
  // tears down what they might still use.
  app.runtime->shutdown();

  if (setup_error) return Error{"error encountered during setup hook: " + *setup_error};
  return code;
}

}  // namespace fw
