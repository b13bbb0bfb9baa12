#include "lib.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "accept_reveal.h"
#include "app_context.h"
#include "calls/call_service.h"
#include "calls/gst_engine.h"
#include "commands/invoke.h"
#include "context_thread.h"
#include "fw/autostart.h"
#include "fw/single_instance.h"
#include "main_window.h"
#include "setup.h"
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

}  // namespace

void run() {
  auto state = std::make_shared<AppState>();

  fw::AppBuilder builder;
  builder.manage(state);
  auto call_service = std::make_shared<calls::CallService>(calls::make_gst_engine);
  builder.manage(call_service);
  auto reveal = std::make_shared<AcceptReveal>();
  builder.manage(reveal);
  reveal_when_calls_settle(*call_service);

  // Start at login launches the program with exactly this one argument.
  auto autostart = std::make_shared<fw::AutostartPlugin>(
      fw::make_autostart_store("com.quillmere.app", "Quillmere", {std::string(kAutostartArg)}));
  builder.manage(autostart);
  builder.plugin(autostart);
  // A later launch hands over to the running one and ends during build().
  builder.plugin(std::make_shared<fw::SingleInstancePlugin>(on_second_instance));

  builder.invoke_handler(invoke_handler);
  // With a stored session the pages ask about calls as soon as they load:
  // the media engine comes up beside the windows, off this thread, so it is
  // ready by then. Signed out, it waits for the first call command (the
  // sign-in page makes none, and the engine's plug-ins cost memory).
  builder.setup([call_service, reveal](fw::AppHandle& app) {
    reveal->set_later(runtime_later(app));
    auto done = setup(app);
    if (done && app.state<AppState>().session.lock()->creds.has_value()) call_service->start_engine();
    return done;
  });
  builder.on_window_event(on_window_event);

  auto context = build_context_on_thread([] { return build_app_context(); });
  if (!context) fail(context.error());

  auto app = builder.build(std::move(context).value());
  if (!app) fail("error while building the application: " + app.error());

  // The windows leave the screen as the loop ends; the background tasks (a
  // ring-status request up to its time-out, a name lookup) are not waited
  // for: they end with the process.
  auto status = app.value().run(fw::BackgroundTasks::EndWithProcess);
  if (!status) fail("Failed to setup app: " + status.error());
  fw::end_process(status.value());
}

}  // namespace quillmere
