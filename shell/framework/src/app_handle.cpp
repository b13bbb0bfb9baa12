/*
 * Implements the application handle's operations on the AppInner behind it. Window and document
 * lookups hold windows_mutex, while managed state, the context and the arguments are read without
 * a lock. Tasks and exit requests from other threads are passed to the main thread through
 * inner_->main.
 */
#include <cstdio>
#include <cstdlib>

#include "app_inner.h"
#include "paths.h"

namespace fw {

std::optional<Window> AppHandle::get_window(std::string_view label) const {
  std::lock_guard lock(inner_->windows_mutex);
  for (const auto& w : inner_->windows) {
    if (w.label() == label) return w;
  }
  return std::nullopt;
}

std::vector<Window> AppHandle::windows() const {
  std::lock_guard lock(inner_->windows_mutex);
  return inner_->windows;
}

WebviewWindowBuilder AppHandle::window_builder(std::string label, std::string page) const {
  return WebviewWindowBuilder(*this, std::move(label), std::move(page));
}

Result<void> AppHandle::emit(const std::string& event, const Json& payload) const {
  // Every window gets the event even when one of them fails; the first
  // failure is reported.
  std::optional<Error> first_failure;
  // windows() returns a copy, so windows_mutex is free again before the first emit. Emitting under
  // the lock could deadlock: off the main thread it waits for that thread, which may itself need
  // the mutex.
  for (const auto& w : windows()) {
    if (auto sent = w.emit(event, payload); !sent && !first_failure) first_failure = Error{sent.error()};
  }
  if (first_failure) return *first_failure;
  return {};
}

void* AppHandle::state_ptr(std::type_index type) const {
  auto found = inner_->state.find(type);
  if (found == inner_->state.end()) {
    std::fprintf(stderr, "fw: state of type %s is not managed; register it with AppBuilder::manage\n", type.name());
    std::abort();
  }
  return found->second.get();
}

// Unlike state_ptr, which aborts the process, a type that is not managed gives nullptr here.
void* AppHandle::find_state(std::type_index type) const {
  auto found = inner_->state.find(type);
  return found == inner_->state.end() ? nullptr : found->second.get();
}

DocumentNumber AppHandle::document_of(std::string_view label) const {
  std::lock_guard lock(inner_->windows_mutex);
  auto found = inner_->documents.find(std::string(label));
  // 0 stands for a label with no recorded document.
  return found == inner_->documents.end() ? 0 : found->second;
}

const Context& AppHandle::context() const { return inner_->context; }
const PackageInfo& AppHandle::package_info() const { return inner_->context.package_info; }
const std::vector<std::string>& AppHandle::args() const { return inner_->args; }

Result<std::filesystem::path> AppHandle::app_data_dir() const {
  return app_dir_under_data_home(inner_->context.config.identifier);
}

Result<std::filesystem::path> AppHandle::app_local_data_dir() const {
  // Resolves to the same folder as app_data_dir, so file names must not clash between the two.
  return app_dir_under_data_home(inner_->context.config.identifier);
}

Runtime& AppHandle::runtime() const { return *inner_->runtime; }

void AppHandle::run_on_main(std::function<void()> task) const { inner_->main->post(std::move(task)); }

void AppHandle::run_on_main_sync(const std::function<void()>& task) const {
  // Nothing to report when the loop ended first: the task did not run.
  (void)inner_->main->run_sync(task);
}

bool AppHandle::on_main_thread() const { return inner_->main->on_main(); }

Result<void> AppHandle::add_plugin(std::shared_ptr<Plugin> plugin) const {
  AppHandle self(inner_);
  // Initialization runs right here on the calling thread, and the plugin is kept only once it
  // succeeds.
  if (auto done = plugin->initialize(self); !done) {
    return Error{"plugin " + plugin->name() + " failed to initialize: " + done.error()};
  }
  inner_->plugins.push_back(std::move(plugin));
  return {};
}

void AppHandle::exit(int code) const {
  if (inner_->main->on_main()) {
    inner_->backend->exit(code);
    return;
  }
  // The task holds its own reference to the backend, and the call may return before the exit is
  // carried out.
  inner_->main->post([backend = inner_->backend, code] { backend->exit(code); });
}

}  // namespace fw
