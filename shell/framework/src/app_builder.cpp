#include <cstdio>
#include <cstdlib>

#include "app_inner.h"
#include "page_bridge.h"

namespace fw {

AppBuilder::AppBuilder(std::shared_ptr<Backend> backend) : inner_(std::make_shared<AppInner>()) {
  inner_->backend = std::move(backend);
  inner_->main = std::make_shared<MainThread>(inner_->backend);
  inner_->args = process_args();
}

void AppBuilder::manage_erased(std::type_index type, std::shared_ptr<void> value) {
  if (!inner_->state.emplace(type, std::move(value)).second) {
    // Two values of one type would leave handlers unsure which one they
    // reach: a programming error, so stop at once.
    std::fprintf(stderr, "fw: state of type %s is already managed; manage() takes one value per type\n",
                 type.name());
    std::abort();
  }
}

AppBuilder& AppBuilder::plugin(std::shared_ptr<Plugin> plugin) {
  inner_->plugins.push_back(std::move(plugin));
  return *this;
}

AppBuilder& AppBuilder::invoke_handler(InvokeHandler handler) {
  inner_->invoke_handler = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  inner_->setup_hook = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::on_window_event(WindowEventHandler handler) {
  inner_->window_event_handler = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::args(std::vector<std::string> args) {
  inner_->args = std::move(args);
  return *this;
}

Result<App> AppBuilder::build(Context context) {
  if (!inner_) return Error{"the application was already built"};
  std::shared_ptr<AppInner> app = std::move(inner_);
  app->context = std::move(context);
  app->runtime = std::make_unique<Runtime>(2);

  // Plugins first: a later launch of a single-instance program hands over
  // and ends here, before it connects to the display.
  AppHandle handle(app);
  for (const auto& plugin : app->plugins) {
    if (auto done = plugin->initialize(handle); !done) {
      return Error{"plugin " + plugin->name() + " failed to initialize: " + done.error()};
    }
  }

  if (auto ready = app->backend->initialize(app->context.config.identifier); !ready) {
    return Error{ready.error()};
  }
  // The page bridge's key is this process's own; only the scripts the
  // backend injects into the embedded pages carry it.
  app->backend->host_pages(make_page_host(app, random_invoke_key()));

  for (const auto& config : app->context.config.windows) {
    if (auto made = create_window(app, config); !made) {
      return Error{"failed to create window `" + config.label + "`: " + made.error()};
    }
  }
  return App(app);
}

}  // namespace fw
