// One window: a GtkWindow holding one WebKitWebView. All calls on the main
// thread. Sizes are logical pixels (GTK's own unit); positions and monitor
// work areas are physical pixels, converted with the monitor's scale factor.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "fw/backend.h"

namespace fw::gtk {

class GtkWindowBackend final : public WindowBackend, public std::enable_shared_from_this<GtkWindowBackend> {
 public:
  // `related`: a view whose web process the new view shares, or null.
  static Result<std::shared_ptr<GtkWindowBackend>> create(const WindowConfig& config, WindowEventSink events,
                                                          WebKitWebContext* web_context, const PageHost& host,
                                                          WebKitWebView* related = nullptr);
  GtkWindowBackend(const WindowConfig& config, WindowEventSink events);
  ~GtkWindowBackend() override;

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

  // The window's web view; null once destroyed.
  WebKitWebView* view() const { return view_; }

  // Signal handlers (through a weak bridge, see gtk_window.cpp).
  bool on_delete();
  void on_destroy();
  void on_focus(bool gained);
  void on_document_committed();
  void on_page_process_ended();
  bool on_key(const GdkEventKey& key);
  void on_button_press(const GdkEventButton& press);
  void on_configure(int width, int height);
  // A message of the page script; its reply text goes to `reply`.
  void on_page_message(const std::string& text, const std::function<void(const std::string&)>& reply);
  // Whether a capture request of the page now shown is granted.
  bool grants_user_media(const std::string& document_uri, bool audio, bool video, bool display) const;

 private:
  void build(WebKitWebContext* web_context, const PageHost& host, WebKitWebView* related);
  Result<void> alive() const;
  GdkMonitor* monitor();
  void apply_size_hints();

  const WindowConfig config_;
  const WindowEventSink events_;
  GtkWindow* window_ = nullptr;  // null once destroyed
  WebKitWebView* view_ = nullptr;
  LogicalSize size_;  // the last size asked for, kept while fixed
  std::optional<LogicalSize> min_size_;  // applies while resizable
  bool min_size_waits_ = false;          // until the window has grown to it (set_min_size)
  bool resizable_ = true;  // by the user; GTK's own flag stays on (apply_size_hints)
  // Where the window stood when it was hidden, until it is shown again or
  // placed anew: a window mapped again is otherwise placed by the manager.
  std::optional<std::pair<int, int>> hidden_at_;
  PageHost::Message message_;  // the bridge's handler of page messages
  std::string origin_;         // the origin the bridge answers
  struct Press {
    guint button = 0;
    double x_root = 0, y_root = 0;
    guint32 time = 0;
  };
  std::optional<Press> last_press_;  // for start_dragging
};

}  // namespace fw::gtk
