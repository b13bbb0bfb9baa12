// Posting work to the GLib main loop of the main thread; safe from any thread.
#pragma once

#include <functional>

namespace fw::gtk {

// Runs `task` on the main loop soon, after tasks posted before it.
void post_to_main(std::function<void()> task);

}  // namespace fw::gtk
