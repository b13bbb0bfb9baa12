// Creating windows and routing the backend's window events to the one
// handler; a destroyed window leaves the application's window list.
#include <algorithm>

#include "app_inner.h"

namespace fw {

namespace {

bool deliver_window_event(const std::weak_ptr<AppInner>& weak_app, const std::weak_ptr<WindowBackend>& weak_window,
                          WindowEventKind kind, bool focused) {
  auto app = weak_app.lock();
  auto backend = weak_window.lock();
  if (!app || !backend) return false;

  WindowEvent event{kind, focused};
  {
    std::lock_guard lock(app->windows_mutex);
    if (kind == WindowEventKind::Destroyed) {
      std::erase_if(app->windows, [&](const Window& w) { return w.backend() == backend; });
    }
    DocumentNumber& document = app->documents[backend->label()];
    if (kind == WindowEventKind::DocumentCommitted || kind == WindowEventKind::PageProcessEnded) ++document;
    event.document = document;
  }

  if (app->window_event_handler) app->window_event_handler(Window(backend, app->main, app), event);
  return kind == WindowEventKind::CloseRequested && event.close_prevented();
}

}  // namespace

Result<Window> create_window(const std::shared_ptr<AppInner>& app, const WindowConfig& requested) {
  WindowConfig config = requested;
  if (config.title.empty()) config.title = app->context.config.product_name;

  return app->main->call<Window>([&]() -> Result<Window> {
    {
      std::lock_guard lock(app->windows_mutex);
      for (const auto& w : app->windows) {
        if (w.label() == config.label) return Error{"a window with label `" + config.label + "` already exists"};
      }
    }
    // Events can only name the window once it exists; the slot is filled on
    // this (main) thread right after creation, before any event is delivered.
    auto slot = std::make_shared<std::weak_ptr<WindowBackend>>();
    std::weak_ptr<AppInner> weak_app = app;
    auto sink = [weak_app, slot](WindowEventKind kind, bool focused) {
      return deliver_window_event(weak_app, *slot, kind, focused);
    };
    auto made = app->backend->create_window(config, sink);
    if (!made) return Error{made.error()};
    *slot = made.value();
    Window window(made.value(), app->main, app);
    std::lock_guard lock(app->windows_mutex);
    app->windows.push_back(window);
    return window;
  });
}

}  // namespace fw
