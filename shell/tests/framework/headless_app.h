// A small application on the headless backend for framework tests.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "fw/runtime.h"

#include "fw/app.h"
#include "fw/headless.h"
#include "test_windows.h"

namespace fw::test {

// A page call as the bridge delivers it.
inline Invoke invoke(std::string command, Json args = Json::object(), std::string window_label = "main") {
  Invoke call;
  call.command = std::move(command);
  call.args = std::move(args);
  call.window_label = std::move(window_label);
  return call;
}

struct HeadlessApp {
  std::shared_ptr<headless::HeadlessBackend> backend;
  App app;
  AppHandle handle() const { return app.handle(); }
  std::shared_ptr<headless::HeadlessWindow> window(std::string_view label) const { return backend->window(label); }
  // Background tasks hold handles of the app: end them, so the app goes too.
  ~HeadlessApp() { app.handle().runtime().shutdown(); }
};

// Builds the application; `configure` registers state, hooks and handlers.
inline HeadlessApp build_headless_app(const std::function<void(AppBuilder&)>& configure = {},
                                      Context context = test_context()) {
  auto backend = std::make_shared<headless::HeadlessBackend>();
  AppBuilder builder(backend);
  if (configure) configure(builder);
  auto built = builder.build(std::move(context));
  if (!built) throw std::runtime_error("build failed: " + built.error());
  return HeadlessApp{backend, std::move(built).value()};
}

}  // namespace fw::test
