// One window: a GtkWindow holding one WebKitWebView. All calls on the main
// thread. Sizes are logical pixels (GTK's own unit); positions and monitor
// work areas are physical pixels, converted with the monitor's scale factor.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "fw/backend.h"

namespace fw::gtk {

class GtkWindowBackend final : public WindowBackend, public std::enable_shared_from_this<GtkWindowBackend> {
 public:
  static Result<std::shared_ptr<GtkWindowBackend>> create(const WindowConfig& config, WindowEventSink events,
                                                          WebKitWebContext* web_context);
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

  // Signal handlers (through a weak bridge, see gtk_window.cpp).
  bool on_delete();
  void on_destroy();
  void on_focus(bool gained);
  bool on_key(const GdkEventKey& key);

 private:
  void build(WebKitWebContext* web_context);
  Result<void> alive() const;
  GdkMonitor* monitor();
  void apply_fixed_size();

  const WindowConfig config_;
  const WindowEventSink events_;
  GtkWindow* window_ = nullptr;  // null once destroyed
  WebKitWebView* view_ = nullptr;
  LogicalSize size_;  // the last size asked for, kept while fixed
};

}  // namespace fw::gtk
