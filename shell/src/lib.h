// The shell's start-up: `run` assembles the desktop application and runs its
// event loop on the main thread until the process ends.
#pragma once

namespace quillmere {

// Never returns: the process ends with the event loop's exit status, or with
// status 101 after a fatal start-up failure.
[[noreturn]] void run();

}  // namespace quillmere
