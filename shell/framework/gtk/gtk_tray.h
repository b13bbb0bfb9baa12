// The tray icon on Linux: a GtkStatusIcon (the XEmbed system tray), because
// it reports which mouse button was pressed and released, so a left click
// can mean "show the window" while the right one opens the menu. The
// StatusNotifierItem route (app indicators) leaves clicks to the desktop,
// which opens the menu on every click. Main thread only.
#pragma once

#include <gtk/gtk.h>

#include "fw/backend.h"

namespace fw::gtk {

class GtkTrayBackend final : public TrayBackend {
 public:
  GtkTrayBackend(const TrayConfig& config, TrayEventSink events);
  ~GtkTrayBackend() override;
  GtkTrayBackend(const GtkTrayBackend&) = delete;
  GtkTrayBackend& operator=(const GtkTrayBackend&) = delete;

  const std::string& id() const override { return config_.id; }
  void hide() override;

  // Signal handlers.
  void on_button(const GdkEventButton& event);
  void on_activate();
  void on_popup_menu();
  void on_item(const std::string& item_id);

 private:
  void open_menu();

  const TrayConfig config_;
  const TrayEventSink events_;
  GtkStatusIcon* icon_ = nullptr;
  GtkWidget* menu_ = nullptr;
};

}  // namespace fw::gtk
