// The shell's start-up: `run` assembles the desktop application and runs its
// event loop on the main thread until the process ends.
#pragma once

#include "fw/app.h"

namespace quillmere {

// Never returns: the process ends with the event loop's exit status, or with
// status 101 after a fatal start-up failure.
[[noreturn]] void run();

// The setup hook's last step: the ring listener's supervisor, then its idle
// watchdog, each detached on the app's runtime with its own app handle.
void start_listener_tasks(const fw::AppHandle& app);

}  // namespace quillmere
