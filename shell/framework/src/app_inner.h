// What an application is made of, shared by App, AppHandle, the builders and
// the window-event sinks. Private to the framework core.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "fw/app.h"
#include "fw/backend.h"
#include "fw/context.h"
#include "fw/runtime.h"
#include "main_thread.h"

namespace fw {

struct AppInner {
  std::shared_ptr<Backend> backend;
  std::shared_ptr<MainThread> main;
  Context context;
  std::vector<std::string> args;

  std::map<std::type_index, std::shared_ptr<void>> state;
  std::vector<std::shared_ptr<Plugin>> plugins;
  InvokeHandler invoke_handler;
  SetupHook setup_hook;
  WindowEventHandler window_event_handler;
  bool setup_done = false;  // main thread only

  // Live windows in creation order; a destroyed window leaves the list.
  std::mutex windows_mutex;
  std::vector<Window> windows;
  // Each label's document number (see DocumentNumber), under windows_mutex;
  // it outlives the window, so a window made again under the label goes on
  // counting.
  std::map<std::string, DocumentNumber> documents;

  // Tray icons live until the application goes away (main thread only).
  std::vector<std::shared_ptr<TrayBackend>> trays;

  // Last member: its workers stop first when the application goes away.
  std::unique_ptr<Runtime> runtime;
};

// Creates a window on the main thread and adds it to the application's list;
// fails for a label already in use or when the backend fails.
Result<Window> create_window(const std::shared_ptr<AppInner>& app, const WindowConfig& config);

}  // namespace fw
