#include "lib.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app_context.h"
#include "context_thread.h"
#include "fw/app.h"
#include "state.h"

namespace quillmere {

namespace {

// Fatal start-up failures end the process with status 101 and a message on
// standard error (seen only when the output is redirected: the program is a
// windowed process).
[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(101);
}

fw::Result<void> setup(fw::AppHandle& /*app*/) { return {}; }

}  // namespace

void run() {
  auto state = std::make_shared<AppState>();

  fw::AppBuilder builder;
  builder.manage(state);
  builder.setup(setup);

  auto context = build_context_on_thread([] { return build_app_context(); });
  if (!context) fail(context.error());

  auto app = builder.build(std::move(context).value());
  if (!app) fail("error while building the application: " + app.error());

  auto status = app.value().run();
  if (!status) fail("Failed to setup app: " + status.error());
  std::fflush(stdout);
  std::exit(status.value());
}

}  // namespace quillmere
