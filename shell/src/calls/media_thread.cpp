/*
 * Runs a GLib main loop on a thread of its own and hands it work from other threads. The
 * constructor starts the thread, which initialises GStreamer before it enters the loop; tasks
 * posted earlier wait in the context until then. The destructor ends the loop and joins the
 * thread.
 */
#include "calls/media_thread.h"

#include <future>
#include <thread>

#include <glib.h>
#include <gst/gst.h>

#include "log.h"

namespace quillmere::calls {

struct MediaThread::Impl {
  GMainContext* context = g_main_context_new();
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  std::promise<bool> init_promise;
  // Shared, because gst_ready may read the result more than once and a plain future gives it up
  // only once.
  std::shared_future<bool> init = init_promise.get_future().share();
  std::thread thread;
};

MediaThread::MediaThread() : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  impl->thread = std::thread([impl] {
    g_main_context_push_thread_default(impl->context);
    GError* error = nullptr;
    const bool ok = gst_init_check(nullptr, nullptr, &error) != FALSE;
    if (!ok) {
      logger("quillmere_lib::calls")->warn("media framework did not start: {}", error ? error->message : "unknown");
      g_clear_error(&error);
    }
    // Set on failure too, or gst_ready would block forever.
    impl->init_promise.set_value(ok);
    g_main_loop_run(impl->loop);
    g_main_context_pop_thread_default(impl->context);
  });
}

MediaThread::~MediaThread() {
  g_main_loop_quit(impl_->loop);
  // The thread uses the loop and context until it ends, so both are released only after the join.
  if (impl_->thread.joinable()) impl_->thread.join();
  g_main_loop_unref(impl_->loop);
  g_main_context_unref(impl_->context);
}

void MediaThread::post(std::function<void()> task) {
  // Always through a source of the media context, never inline: a context
  // that nobody holds at this moment would otherwise run the task on the
  // caller's thread.
  auto* boxed = new std::function<void()>(std::move(task));
  GSource* source = g_idle_source_new();
  // Idle sources start at a lower priority, where busy bus watches or timers could keep tasks
  // waiting.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, impl_->context);
  g_source_unref(source);
}

void MediaThread::run_and_wait(const std::function<void()>& task) {
  std::promise<void> done;
  post([&] {
    task();
    done.set_value();
  });
  done.get_future().wait();
}

GMainContext* MediaThread::context() const { return impl_->context; }

bool MediaThread::gst_ready() { return impl_->init.get(); }

}  // namespace quillmere::calls
