// In-memory windows for tests: no display. Every window call is written to
// one call log ("main.show", "incoming-call.set_position(1564,16)"); queries
// answer from state a test can set; events emitted to a window are kept; a
// test fires focus changes and close requests as the window system would.
//
// Window operations change the state the way a desktop would (show makes a
// window visible, set_focus focused, ...) but fire no events: tests fire
// events themselves, so every handler call is one the test asked for. A page
// loads only when a test commits a document (commit_document).
//
// Threads: without a running loop, posted tasks run at once on the posting
// thread, one at a time, and that thread counts as the main thread while it
// runs them. run_loop() makes its caller the main thread and runs posted
// tasks in order until exit(code). All state is guarded; any thread may use
// the test controls.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fw/backend.h"

namespace fw::headless {

// What a window is, as a test sees and sets it.
struct WindowState {
  bool visible = false;
  bool focused = false;
  bool minimized = false;
  bool maximized = false;
  bool fullscreen = false;
  bool resizable = true;
  bool always_on_top = false;
  LogicalSize size;
  std::optional<LogicalSize> min_size;
  std::optional<PhysicalPosition> position;
  std::optional<Theme> theme;
  double zoom = 1.0;
  std::optional<Monitor> monitor;
  bool destroyed = false;
};

struct EmittedEvent {
  std::string event;
  Json payload;
  bool operator==(const EmittedEvent&) const = default;
};

struct Shared;  // the backend's guarded state, shared with its windows

class HeadlessWindow final : public WindowBackend {
 public:
  HeadlessWindow(std::shared_ptr<Shared> shared, WindowConfig config, WindowEventSink events,
                 std::optional<Monitor> monitor);

  // Test controls.
  const WindowConfig& config() const { return config_; }
  WindowState state() const;
  void with_state(const std::function<void(WindowState&)>& change);
  // Makes operation `op` ("show", "is_visible", "current_monitor", ...) fail
  // with `error` until cleared with nullopt; a failing current_monitor
  // answers none.
  void fail(const std::string& op, std::optional<std::string> error);
  std::vector<EmittedEvent> events() const;

  // WindowBackend.
  const std::string& label() const override { return config_.label; }
  Result<void> show() override;
  Result<void> hide() override;
  Result<void> unminimize() override;
  Result<void> set_focus() override;
  Result<void> set_resizable(bool resizable) override;
  Result<void> set_fullscreen(bool fullscreen) override;
  Result<void> unmaximize() override;
  Result<void> set_size(LogicalSize size) override;
  Result<void> set_min_size(std::optional<LogicalSize> size) override;
  Result<void> set_position(PhysicalPosition position) override;
  Result<void> set_always_on_top(bool on_top) override;
  Result<void> center() override;
  Result<bool> is_visible() override;
  Result<bool> is_focused() override;
  Result<bool> is_minimized() override;
  Result<bool> is_resizable() override;
  std::optional<Monitor> current_monitor() override;
  Result<void> emit(const std::string& event, const Json& payload) override;
  Result<void> set_theme(std::optional<Theme> theme) override;
  Result<void> set_zoom(double factor) override;
  Result<void> start_dragging() override;
  Result<void> toggle_maximize() override;

  // Called by the backend (on its main thread) for fired events.
  bool deliver(WindowEventKind kind, bool focused) const { return events_(kind, focused); }

 private:
  // Logs the call; answers the injected failure or the destroyed state.
  Result<void> enter(const std::string& op, const std::string& call);
  Result<void> change(const std::string& op, const std::string& call, const std::function<void(WindowState&)>& f);
  Result<bool> query(const std::string& op, bool WindowState::*field);

  std::shared_ptr<Shared> shared_;
  const WindowConfig config_;
  const WindowEventSink events_;
  WindowState state_;                                   // guarded by shared_->mutex
  std::map<std::string, std::string> failing_;          // guarded by shared_->mutex
  std::vector<EmittedEvent> emitted_;                   // guarded by shared_->mutex
};

// A tray icon: what it was built with. The backend delivers the events a test
// fires, as the desktop's tray would. hide() is logged ("<id>.hide").
class HeadlessTray final : public TrayBackend {
 public:
  HeadlessTray(std::shared_ptr<Shared> shared, TrayConfig config, TrayEventSink events)
      : shared_(std::move(shared)), config_(std::move(config)), events_(std::move(events)) {}

  const std::string& id() const override { return config_.id; }
  void hide() override;
  const TrayConfig& config() const { return config_; }
  const TrayEventSink& sink() const { return events_; }
  bool hidden() const;

 private:
  std::shared_ptr<Shared> shared_;
  const TrayConfig config_;
  const TrayEventSink events_;
  bool hidden_ = false;  // guarded by shared_->mutex
};

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // --- test controls ---
  // The window created last with this label (a destroyed one too), or null.
  std::shared_ptr<HeadlessWindow> window(std::string_view label) const;
  std::vector<std::string> calls() const;
  void clear_calls();
  // The next create_window fails with `error`.
  void fail_next_window(std::string error);
  // The monitor new windows are on, and the one of every window so far
  // (default: work area 1920 × 1040 at (0, 0), scale 1.0).
  void set_monitor(std::optional<Monitor> monitor);
  // The window system's events, delivered on the main thread (the caller
  // waits when a loop runs elsewhere). focus() also sets the focused state;
  // request_close() answers whether the handler prevented the close, and when
  // it did not the window is destroyed (Destroyed follows).
  void focus(std::string_view label, bool gained);
  bool request_close(std::string_view label);
  // The web engine's page events, delivered like focus(): a new document
  // committed in the window (a load, a reload, a navigation), and the end of
  // the web process that ran its page.
  void commit_document(std::string_view label);
  void end_page_process(std::string_view label);
  // The page host the framework handed over, and one page message through
  // it as a web view would deliver it (on the main thread); answers the
  // reply, waiting for one that comes later (not from the main thread then).
  PageHost page_host() const;
  std::string page_message(const std::string& label, const std::string& origin, const std::string& message);
  // The tray icon with this id, or null.
  std::shared_ptr<HeadlessTray> tray(std::string_view id) const;
  // The next create_tray fails with `error`.
  void fail_next_tray(std::string error);
  // The desktop's tray events, delivered on the main thread like focus().
  // A release of the right button, or of the left one when the icon opens
  // its menu on a left click, also logs "<id>.open_menu" as the menu would
  // open; choose() delivers any item id, as a stale menu might.
  void tray_icon_event(std::string_view id, const TrayIconEvent& event);
  void choose(std::string_view id, const std::string& item_id);
  // The code of the last exit(), if any.
  std::optional<int> exit_code() const;
  bool loop_running() const;
  // Tasks posted to the running loop and not yet run.
  std::size_t queued_tasks() const;

  // --- Backend ---
  Result<void> initialize(const std::string& identifier) override;
  void host_pages(PageHost host) override;
  Result<std::shared_ptr<WindowBackend>> create_window(const WindowConfig& config, WindowEventSink events) override;
  Result<std::shared_ptr<TrayBackend>> create_tray(const TrayConfig& config, TrayEventSink events) override;
  int run_loop(std::function<void()> on_ready) override;
  void exit(int code) override;
  void post(std::function<void()> task) override;
  bool is_main_thread() const override;

 private:
  void run_inline(const std::function<void()>& task);
  void run_on_main_and_wait(const std::function<void()>& task);
  std::shared_ptr<HeadlessWindow> live_window(std::string_view label) const;

  std::shared_ptr<Shared> shared_;
};

}  // namespace fw::headless
