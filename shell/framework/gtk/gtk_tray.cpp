/*
 * Shows a status icon and turns its GTK signals into calls of the two event sinks. Small callbacks
 * recover the object from the signal's data pointer and hand over to its on_ methods: buttons end
 * in the icon sink, chosen menu items in the menu sink by id. The menu opens on the popup-menu
 * signal, or on activate if the configuration asks for it. The signals carry a bare pointer to the
 * object, so the destructor disconnects them before it releases the icon.
 */
#include "gtk_tray.h"

#include <optional>
#include <string>

namespace fw::gtk {

namespace {

// GtkStatusIcon is deprecated in GTK 3 but still the only tray API of GTK
// that reports mouse buttons; its calls are kept inside these two macros.
#define FW_TRAY_BEGIN G_GNUC_BEGIN_IGNORE_DEPRECATIONS
#define FW_TRAY_END G_GNUC_END_IGNORE_DEPRECATIONS

GtkTrayBackend* self_of(gpointer data) { return static_cast<GtkTrayBackend*>(data); }

gboolean button_cb(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  self_of(data)->on_button(*event);
  return FALSE;  // the icon's own handling (activate, popup-menu) goes on
}

void activate_cb(GtkStatusIcon*, gpointer data) { self_of(data)->on_activate(); }

void popup_menu_cb(GtkStatusIcon*, guint, guint, gpointer data) { self_of(data)->on_popup_menu(); }

// One per menu item, with its own copy of the id. The signal connection owns it and deletes it
// when the item's handler goes away.
struct ItemBinding {
  GtkTrayBackend* tray;
  std::string id;
};

void item_cb(GtkMenuItem*, gpointer data) {
  auto* binding = static_cast<ItemBinding*>(data);
  binding->tray->on_item(binding->id);
}

// GDK numbers the buttons from 1. Others, such as 8 on a mouse with side buttons, give nothing and
// on_button drops them.
std::optional<MouseButton> button_of(guint button) {
  switch (button) {
    case 1:
      return MouseButton::Left;
    case 2:
      return MouseButton::Middle;
    case 3:
      return MouseButton::Right;
    default:
      return std::nullopt;
  }
}

// Expects packed 8-bit RGBA rows: an image 32 wide has 128 bytes a row, and 32 rows need 4096. The
// bytes are copied, so the image may go afterwards. The caller owns the returned reference.
GdkPixbuf* pixbuf_of(const Icon& image) {
  GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                                static_cast<int>(image.height), static_cast<int>(image.width) * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

}  // namespace

GtkTrayBackend::GtkTrayBackend(const TrayConfig& config, TrayEventSink events)
    : config_(config), events_(std::move(events)) {
  FW_TRAY_BEGIN
  if (config_.icon) {
    GdkPixbuf* pixbuf = pixbuf_of(*config_.icon);
    icon_ = gtk_status_icon_new_from_pixbuf(pixbuf);
    g_object_unref(pixbuf);
  } else {
    icon_ = gtk_status_icon_new_from_icon_name("application-x-executable");
  }
  gtk_status_icon_set_name(icon_, config_.id.c_str());
  gtk_status_icon_set_tooltip_text(icon_, config_.tooltip.c_str());
  FW_TRAY_END

  g_signal_connect(icon_, "button-press-event", G_CALLBACK(button_cb), this);
  g_signal_connect(icon_, "button-release-event", G_CALLBACK(button_cb), this);
  g_signal_connect(icon_, "activate", G_CALLBACK(activate_cb), this);
  g_signal_connect(icon_, "popup-menu", G_CALLBACK(popup_menu_cb), this);

  if (config_.menu) {
    menu_ = gtk_menu_new();
    // Claims the new menu's floating reference, which the destructor gives back.
    g_object_ref_sink(menu_);
    for (const auto& item : config_.menu->items()) {
      // A plain label: no mnemonic underscores, no accelerators.
      GtkWidget* widget = gtk_menu_item_new_with_label(item.text.c_str());
      gtk_widget_set_name(widget, item.id.c_str());
      gtk_widget_set_sensitive(widget, item.enabled ? TRUE : FALSE);
      g_signal_connect_data(
          widget, "activate", G_CALLBACK(item_cb), new ItemBinding{this, item.id},
          [](gpointer data, GClosure*) { delete static_cast<ItemBinding*>(data); }, GConnectFlags(0));
      gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
    }
    // Shows the items only; the menu itself stays closed until open_menu.
    gtk_widget_show_all(menu_);
  }
}

GtkTrayBackend::~GtkTrayBackend() {
  // Matches the four icon handlers by their data pointer. The menu items' handlers carry bindings
  // instead and go with the menu.
  g_signal_handlers_disconnect_by_data(icon_, this);
  FW_TRAY_BEGIN
  gtk_status_icon_set_visible(icon_, FALSE);
  FW_TRAY_END
  g_object_unref(icon_);
  if (menu_ != nullptr) {
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }
}

void GtkTrayBackend::hide() {
  FW_TRAY_BEGIN
  gtk_status_icon_set_visible(icon_, FALSE);
  FW_TRAY_END
}

// A double click arrives from GDK as press, release, press, double press, release, so the sink
// gets two Down clicks and the first Up before DoubleClick, then a last Up. A triple press is
// dropped.
void GtkTrayBackend::on_button(const GdkEventButton& event) {
  auto button = button_of(event.button);
  if (!button || !events_.icon) return;
  TrayIconEvent out;
  out.button = *button;
  switch (event.type) {
    case GDK_BUTTON_PRESS:
      out.kind = TrayIconEventKind::Click;
      out.button_state = MouseButtonState::Down;
      break;
    case GDK_BUTTON_RELEASE:
      out.kind = TrayIconEventKind::Click;
      out.button_state = MouseButtonState::Up;
      break;
    case GDK_2BUTTON_PRESS:
      out.kind = TrayIconEventKind::DoubleClick;
      out.button_state = MouseButtonState::Down;
      break;
    default:
      return;
  }
  events_.icon(out);
}

void GtkTrayBackend::on_activate() {
  if (config_.menu_on_left_click) open_menu();
}

void GtkTrayBackend::on_popup_menu() { open_menu(); }

void GtkTrayBackend::on_item(const std::string& item_id) {
  if (events_.menu) events_.menu(item_id);
}

void GtkTrayBackend::open_menu() {
  if (menu_ == nullptr) return;
  // With no event given, GTK uses the one being handled, here the click on the icon.
  gtk_menu_popup_at_pointer(GTK_MENU(menu_), nullptr);
}

}  // namespace fw::gtk
