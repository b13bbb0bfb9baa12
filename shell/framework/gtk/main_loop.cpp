#include "main_loop.h"

#include <glib.h>

namespace fw::gtk {

namespace {

using Task = std::function<void()>;

gboolean run_task(gpointer data) {
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

void free_task(gpointer data) { delete static_cast<Task*>(data); }

}  // namespace

void post_to_main(std::function<void()> task) {
  // An idle source on the default context, never g_main_context_invoke:
  // that one would run the task on the calling thread whenever it can take
  // the context, for example before the loop runs.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new Task(std::move(task)), free_task);
}

}  // namespace fw::gtk
