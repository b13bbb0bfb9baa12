// The engine seam. One implementation per platform (gtk/, headless/); the
// framework core and the shell never see GTK or WebKit types. Backend calls
// other than post() are made on the main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fw/bridge.h"
#include "fw/geometry.h"
#include "fw/json.h"
#include "fw/result.h"
#include "fw/tray.h"
#include "fw/window_config.h"

namespace fw {

enum class Theme { Light, Dark };

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  virtual const std::string& label() const = 0;

  virtual Result<void> show() = 0;
  virtual Result<void> hide() = 0;
  virtual Result<void> unminimize() = 0;
  virtual Result<void> set_focus() = 0;
  virtual Result<void> set_resizable(bool resizable) = 0;
  virtual Result<void> set_fullscreen(bool fullscreen) = 0;
  virtual Result<void> unmaximize() = 0;
  virtual Result<void> set_size(LogicalSize size) = 0;
  virtual Result<void> set_min_size(std::optional<LogicalSize> size) = 0;
  virtual Result<void> set_position(PhysicalPosition position) = 0;
  virtual Result<void> set_always_on_top(bool on_top) = 0;
  virtual Result<void> center() = 0;

  virtual Result<bool> is_visible() = 0;
  virtual Result<bool> is_focused() = 0;
  virtual Result<bool> is_minimized() = 0;
  virtual Result<bool> is_resizable() = 0;
  virtual std::optional<Monitor> current_monitor() = 0;

  virtual Result<void> emit(const std::string& event, const Json& payload) = 0;

  // Operations the pages ask for through the bridge's built-in commands.
  // No theme: follow the system's.
  virtual Result<void> set_theme(std::optional<Theme> theme) = 0;
  virtual Result<void> set_zoom(double factor) = 0;
  // Moves the window with the pointer, from the press that is under way.
  virtual Result<void> start_dragging() = 0;
  virtual Result<void> toggle_maximize() = 0;
};

enum class WindowEventKind {
  Focused,         // `focused` tells gained (true) or lost (false)
  CloseRequested,  // the handler may prevent the close
  Destroyed,
  // A new document took the window's page over (the first load, a reload, a
  // navigation, as it commits): the document before it is gone.
  DocumentCommitted,
  // The web process that ran the window's page ended (it crashed, or was
  // ended): the document it held is gone, and no page runs there until the
  // next load.
  PageProcessEnded,
};

// What a backend reports about a window. For CloseRequested the return value
// says whether the close is prevented; it is ignored otherwise.
using WindowEventSink = std::function<bool(WindowEventKind kind, bool focused)>;

// A tray icon as the backend keeps it; it lives as long as the handle.
class TrayBackend {
 public:
  virtual ~TrayBackend() = default;
  virtual const std::string& id() const = 0;
  // Takes the icon out of the tray (the program is ending).
  virtual void hide() = 0;
};

// What a backend reports about its tray icon, on the main thread.
struct TrayEventSink {
  std::function<void(const TrayIconEvent& event)> icon;
  std::function<void(const std::string& item_id)> menu;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Prepares the platform (display connection, web context). Called once
  // from AppBuilder::build on the thread that will run the loop.
  virtual Result<void> initialize(const std::string& identifier) = 0;

  // The pages' scripts, assets and message handler; called once after
  // initialize and before any window exists. A backend that hosts no pages
  // ignores it.
  virtual void host_pages(PageHost host) { (void)host; }

  virtual Result<std::shared_ptr<WindowBackend>> create_window(const WindowConfig& config,
                                                               WindowEventSink events) = 0;

  virtual Result<std::shared_ptr<TrayBackend>> create_tray(const TrayConfig& config, TrayEventSink events) = 0;

  // Runs the event loop on the calling thread: `on_ready` runs once from the
  // loop, then events are delivered until exit(code); returns that code.
  virtual int run_loop(std::function<void()> on_ready) = 0;
  virtual void exit(int code) = 0;
  // Hands what the windows were asked to do to the window system at once;
  // called after the loop has ended, when no loop turn will do it.
  virtual void flush() {}

  // Runs `task` on the main thread (soon, in order); safe from any thread.
  virtual void post(std::function<void()> task) = 0;
  virtual bool is_main_thread() const = 0;
};

// The backend of this platform (gtk on Linux).
std::shared_ptr<Backend> make_default_backend();

}  // namespace fw
