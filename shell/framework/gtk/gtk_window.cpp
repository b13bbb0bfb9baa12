#include "gtk_window.h"

#include <cmath>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "fw/media_permission.h"
#include "main_loop.h"
#include "navigation_policy.h"
#include "page_content.h"
#include "scheme.h"

namespace fw::gtk {

namespace {

// Signal handlers hold the window weakly: a signal that arrives after the
// C++ side is gone is ignored (and a close then goes ahead).
using Weak = std::weak_ptr<GtkWindowBackend>;

void connect(GtkWidget* widget, const char* signal, GCallback handler, const Weak& self,
             GConnectFlags flags = GConnectFlags(0)) {
  g_signal_connect_data(
      widget, signal, handler, new Weak(self), [](gpointer data, GClosure*) { delete static_cast<Weak*>(data); },
      flags);
}

std::shared_ptr<GtkWindowBackend> lock(gpointer data) { return static_cast<Weak*>(data)->lock(); }

gboolean delete_cb(GtkWidget*, GdkEvent*, gpointer data) {
  auto self = lock(data);
  return self && self->on_delete() ? TRUE : FALSE;
}

void destroy_cb(GtkWidget*, gpointer data) {
  if (auto self = lock(data)) self->on_destroy();
}

gboolean focus_in_cb(GtkWidget* widget, GdkEventFocus*, gpointer data) {
  // GTK ignores a focus-in that reaches a hidden window (window managers send
  // stray ones around unmapping), so the window stays inactive: reporting it
  // would tell the handler of a focus is_focused() denies.
  if (!gtk_widget_get_visible(widget)) return FALSE;
  if (auto self = lock(data)) self->on_focus(true);
  return FALSE;
}

gboolean focus_out_cb(GtkWidget*, GdkEventFocus*, gpointer data) {
  if (auto self = lock(data)) self->on_focus(false);
  return FALSE;
}

gboolean configure_cb(GtkWidget*, GdkEventConfigure* event, gpointer data) {
  if (auto self = lock(data)) self->on_configure(event->width, event->height);
  return FALSE;
}

gboolean key_cb(GtkWidget*, GdkEventKey* key, gpointer data) {
  auto self = lock(data);
  return self && self->on_key(*key) ? TRUE : FALSE;
}

gboolean button_press_cb(GtkWidget*, GdkEventButton* press, gpointer data) {
  if (auto self = lock(data)) self->on_button_press(*press);
  return FALSE;
}

// A page asks for a capture device: only the microphone, for the main
// window's own pages (grants_user_media); everything else is refused here
// rather than left to the web engine's default.
gboolean permission_cb(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return FALSE;
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  auto self = lock(data);
  const char* uri = webkit_web_view_get_uri(view);
  const bool grant = self && self->grants_user_media(uri != nullptr ? uri : "",
                                                     webkit_user_media_permission_is_for_audio_device(media) == TRUE,
                                                     webkit_user_media_permission_is_for_video_device(media) == TRUE,
                                                     webkit_user_media_permission_is_for_display_device(media) == TRUE);
  if (grant) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

// A committed load of the main frame: a new document has the page.
void load_changed_cb(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  if (auto self = lock(data)) self->on_document_committed();
}

void web_process_terminated_cb(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
  if (auto self = lock(data)) self->on_page_process_ended();
}

int px(double logical) { return static_cast<int>(std::lround(logical)); }

GdkRGBA to_gdk(Rgba c) { return GdkRGBA{c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0}; }

constexpr double kZoomStep = 0.1;
constexpr double kZoomMin = 0.3;
constexpr double kZoomMax = 5.0;

// The pages are drawn without the web engine's GL compositor. It keeps a
// texture of every layer of the page, and with no GPU (software GL) those
// live in the process's own memory: about 130 MB for the signed-in window,
// and 70 MB more kept from the first call window on. Drawn without it, the
// window costs that much less, a call window adds some 15 MB, and a small
// change on the page (a call's running "00:17") repaints only its own area.
// The pages need nothing of the compositor (no 3D; the one WebGL canvas
// draws without it). Set as the view is made: changed on a made view, the
// policy took its web process down.
WebKitSettings* settings_without_compositor() {
  return webkit_settings_new_with_settings("hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
}

}  // namespace

GtkWindowBackend::GtkWindowBackend(const WindowConfig& config, WindowEventSink events)
    : config_(config), events_(std::move(events)), size_(config.size) {}

Result<std::shared_ptr<GtkWindowBackend>> GtkWindowBackend::create(const WindowConfig& config, WindowEventSink events,
                                                                   WebKitWebContext* web_context, const PageHost& host,
                                                                   WebKitWebView* related) {
  auto window = std::make_shared<GtkWindowBackend>(config, std::move(events));
  window->build(web_context, host, related);
  return window;
}

void GtkWindowBackend::build(WebKitWebContext* web_context, const PageHost& host, WebKitWebView* related) {
  message_ = host.message;
  origin_ = host.origin;
  GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  window_ = GTK_WINDOW(widget);
  gtk_window_set_title(window_, config_.title.c_str());
  gtk_window_set_default_size(window_, px(size_.width), px(size_.height));
  gtk_window_set_decorated(window_, config_.decorations);
  gtk_window_set_deletable(window_, config_.closable);
  gtk_window_set_skip_taskbar_hint(window_, config_.skip_taskbar);
  gtk_window_set_skip_pager_hint(window_, config_.skip_taskbar);
  gtk_window_set_focus_on_map(window_, config_.focused);
  gtk_window_set_keep_above(window_, config_.always_on_top);

  // One content manager per view: the message handler knows its window.
  // The messages are answered only for the pages' origin (on_page_message).
  PageMessageHandler on_message;
  if (host.message) {
    on_message = [weak = weak_from_this()](const std::string& text, const std::function<void(const std::string&)>& reply) {
      auto self = weak.lock();
      if (!self) return reply(R"({"id":null,"payload":"window closed"})");
      self->on_page_message(text, reply);
    };
  }
  WebKitUserContentManager* content = make_page_content(host, std::move(on_message));
  // A view related to another one runs in that one's web process (and its
  // web context) instead of starting a process of its own.
  WebKitSettings* settings = settings_without_compositor();
  view_ = WEBKIT_WEB_VIEW(related != nullptr ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "user-content-manager",
                                                            content, "settings", settings, nullptr)
                                             : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                                            content, "settings", settings, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  install_navigation_policy(view_, origin_);
  if (config_.transparent) {
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget))) gtk_widget_set_visual(widget, rgba);
    gtk_widget_set_app_paintable(widget, TRUE);
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  } else if (config_.background_color) {
    const GdkRGBA colour = to_gdk(*config_.background_color);
    webkit_web_view_set_background_color(view_, &colour);
  }
  gtk_container_add(GTK_CONTAINER(widget), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));

  resizable_ = config_.resizable;
  min_size_ = config_.min_size;
  apply_size_hints();

  const Weak self = weak_from_this();
  connect(widget, "delete-event", G_CALLBACK(delete_cb), self);
  connect(widget, "destroy", G_CALLBACK(destroy_cb), self);
  // After GTK's own handler, which makes the window active or inactive: the
  // window-event handler asks is_focused() and must get the state the
  // event reports.
  connect(widget, "focus-in-event", G_CALLBACK(focus_in_cb), self, G_CONNECT_AFTER);
  connect(widget, "focus-out-event", G_CALLBACK(focus_out_cb), self, G_CONNECT_AFTER);
  connect(widget, "key-press-event", G_CALLBACK(key_cb), self);
  connect(widget, "configure-event", G_CALLBACK(configure_cb), self);
  connect(GTK_WIDGET(view_), "button-press-event", G_CALLBACK(button_press_cb), self);
  connect(GTK_WIDGET(view_), "permission-request", G_CALLBACK(permission_cb), self);
  connect(GTK_WIDGET(view_), "load-changed", G_CALLBACK(load_changed_cb), self);
  connect(GTK_WIDGET(view_), "web-process-terminated", G_CALLBACK(web_process_terminated_cb), self);

  webkit_web_view_load_uri(view_, page_url(config_.page).c_str());
  if (config_.visible) {
    gtk_widget_show(widget);
  } else {
    // A hidden window still gets its native window (unmapped), so its page
    // loads and its size hints are in place before it is first shown.
    gtk_widget_realize(widget);
  }
}

GtkWindowBackend::~GtkWindowBackend() {
  if (window_ == nullptr) return;
  // The last handle may go on any thread; GTK work belongs to the main one.
  GtkWidget* widget = GTK_WIDGET(g_object_ref(window_));
  post_to_main([widget] {
    gtk_widget_destroy(widget);
    g_object_unref(widget);
  });
}

Result<void> GtkWindowBackend::alive() const {
  if (window_ == nullptr) return Error{"window `" + config_.label + "` was destroyed"};
  return {};
}

void GtkWindowBackend::apply_size_hints() {
  // The GTK window itself stays resizable and a fixed size is given to the
  // window manager as equal minimum and maximum sizes. A window GTK itself
  // fixes takes its content's natural size, and a web view's is the size of
  // the page it shows, that is the window's current size: the window could
  // never shrink again.
  GdkGeometry geometry{};
  if (!resizable_) {
    geometry.min_width = geometry.max_width = px(size_.width);
    geometry.min_height = geometry.max_height = px(size_.height);
    gtk_window_set_geometry_hints(window_, nullptr, &geometry, GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  } else if (min_size_ && !min_size_waits_) {
    geometry.min_width = px(min_size_->width);
    geometry.min_height = px(min_size_->height);
    gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  } else {
    gtk_window_set_geometry_hints(window_, nullptr, nullptr, GdkWindowHints(0));
  }
}

GdkMonitor* GtkWindowBackend::monitor() {
  GtkWidget* widget = GTK_WIDGET(window_);
  GdkDisplay* display = gtk_widget_get_display(widget);
  if (!gtk_widget_get_realized(widget)) gtk_widget_realize(widget);
  if (GdkWindow* gdk = gtk_widget_get_window(widget)) {
    if (GdkMonitor* found = gdk_display_get_monitor_at_window(display, gdk)) return found;
  }
  if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
  return gdk_display_get_monitor(display, 0);
}

Result<void> GtkWindowBackend::show() {
  if (auto ok = alive(); !ok) return ok;
  if (hidden_at_ && !gtk_widget_get_visible(GTK_WIDGET(window_))) {
    // Asked for before mapping, so the window comes back where the user left it.
    gtk_window_move(window_, hidden_at_->first, hidden_at_->second);
  }
  hidden_at_.reset();
  gtk_widget_show(GTK_WIDGET(window_));
  return {};
}

Result<void> GtkWindowBackend::hide() {
  if (auto ok = alive(); !ok) return ok;
  if (gtk_widget_get_visible(GTK_WIDGET(window_))) {
    int x = 0, y = 0;
    gtk_window_get_position(window_, &x, &y);
    hidden_at_.emplace(x, y);
  }
  gtk_widget_hide(GTK_WIDGET(window_));
  return {};
}

Result<void> GtkWindowBackend::unminimize() {
  if (auto ok = alive(); !ok) return ok;
  gtk_window_deiconify(window_);
  return {};
}

Result<void> GtkWindowBackend::set_focus() {
  if (auto ok = alive(); !ok) return ok;
  if (!gtk_widget_get_visible(GTK_WIDGET(window_))) return Error{"window `" + config_.label + "` is hidden"};
  guint32 time = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
  // Window managers refuse focus requests without a recent timestamp.
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk != nullptr && GDK_IS_X11_WINDOW(gdk)) time = gdk_x11_get_server_time(gdk);
#endif
  gtk_window_present_with_time(window_, time);
  return {};
}

Result<void> GtkWindowBackend::set_resizable(bool resizable) {
  if (auto ok = alive(); !ok) return ok;
  resizable_ = resizable;
  if (!resizable) min_size_waits_ = false;
  apply_size_hints();
  if (!resizable) gtk_window_resize(window_, px(size_.width), px(size_.height));
  return {};
}

Result<void> GtkWindowBackend::set_fullscreen(bool fullscreen) {
  if (auto ok = alive(); !ok) return ok;
  if (fullscreen) {
    gtk_window_fullscreen(window_);
  } else {
    gtk_window_unfullscreen(window_);
  }
  return {};
}

Result<void> GtkWindowBackend::unmaximize() {
  if (auto ok = alive(); !ok) return ok;
  gtk_window_unmaximize(window_);
  return {};
}

Result<void> GtkWindowBackend::set_size(LogicalSize size) {
  if (auto ok = alive(); !ok) return ok;
  size_ = size;
  if (!resizable_) apply_size_hints();
  gtk_window_resize(window_, px(size.width), px(size.height));
  return {};
}

Result<void> GtkWindowBackend::set_min_size(std::optional<LogicalSize> size) {
  if (auto ok = alive(); !ok) return ok;
  min_size_ = size;
  // A minimum above the window's current size waits until the window has
  // grown: new hints and a new size in one turn race in the window manager,
  // which may apply the hints to the old size and drop the size asked for.
  int width = 0, height = 0;
  gtk_window_get_size(window_, &width, &height);
  min_size_waits_ = resizable_ && size && gtk_widget_get_mapped(GTK_WIDGET(window_)) &&
                    (width < px(size->width) || height < px(size->height));
  apply_size_hints();
  return {};
}

void GtkWindowBackend::on_configure(int width, int height) {
  if (!min_size_waits_ || !min_size_) return;
  if (width < px(min_size_->width) || height < px(min_size_->height)) return;
  min_size_waits_ = false;
  apply_size_hints();
}

Result<void> GtkWindowBackend::set_position(PhysicalPosition position) {
  if (auto ok = alive(); !ok) return ok;
  GdkMonitor* m = monitor();
  const double scale = m != nullptr ? gdk_monitor_get_scale_factor(m) : 1;
  hidden_at_.reset();
  gtk_window_move(window_, px(position.x / scale), px(position.y / scale));
  return {};
}

Result<void> GtkWindowBackend::set_always_on_top(bool on_top) {
  if (auto ok = alive(); !ok) return ok;
  gtk_window_set_keep_above(window_, on_top);
  return {};
}

Result<void> GtkWindowBackend::center() {
  if (auto ok = alive(); !ok) return ok;
  GdkMonitor* m = monitor();
  if (m == nullptr) return Error{"window `" + config_.label + "` is on no monitor"};
  GdkRectangle area;
  gdk_monitor_get_workarea(m, &area);
  const int x = px(area.x + (area.width - size_.width) / 2);
  const int y = px(area.y + (area.height - size_.height) / 2);
  hidden_at_.reset();
  gtk_window_move(window_, x, y);
  return {};
}

Result<bool> GtkWindowBackend::is_visible() {
  if (auto ok = alive(); !ok) return Error{ok.error()};
  return gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE;
}

Result<bool> GtkWindowBackend::is_focused() {
  if (auto ok = alive(); !ok) return Error{ok.error()};
  return gtk_window_is_active(window_) != FALSE;
}

Result<bool> GtkWindowBackend::is_minimized() {
  if (auto ok = alive(); !ok) return Error{ok.error()};
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

Result<bool> GtkWindowBackend::is_resizable() {
  if (auto ok = alive(); !ok) return Error{ok.error()};
  return resizable_;
}

std::optional<Monitor> GtkWindowBackend::current_monitor() {
  if (!alive()) return std::nullopt;
  GdkMonitor* m = monitor();
  if (m == nullptr) return std::nullopt;
  GdkRectangle area;
  gdk_monitor_get_workarea(m, &area);
  const int scale = gdk_monitor_get_scale_factor(m);
  return Monitor{PhysicalPosition{area.x * scale, area.y * scale},
                 PhysicalSize{static_cast<uint32_t>(area.width * scale), static_cast<uint32_t>(area.height * scale)},
                 static_cast<double>(scale)};
}

Result<void> GtkWindowBackend::emit(const std::string& event, const Json& payload) {
  if (auto ok = alive(); !ok) return ok;
  if (!is_valid_event_name(event)) return Error{invalid_event_name_text(event)};
  std::string script;
  try {
    script = event_dispatch_script(event, payload);
  } catch (const Json::exception& bad) {
    return Error{std::string("event payload is not valid text: ") + bad.what()};
  }
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  return {};
}

Result<void> GtkWindowBackend::set_theme(std::optional<Theme> theme) {
  if (auto ok = alive(); !ok) return ok;
  // GTK 3 keeps one dark-theme preference for the whole program, which the
  // title bar and the web view's colour scheme follow.
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return Error{"no GTK settings"};
  static const gboolean system_prefers_dark = [settings] {
    gboolean dark = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, nullptr);
    return dark;
  }();
  const gboolean dark = theme ? (*theme == Theme::Dark ? TRUE : FALSE) : system_prefers_dark;
  g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
  return {};
}

Result<void> GtkWindowBackend::set_zoom(double factor) {
  if (auto ok = alive(); !ok) return ok;
  webkit_web_view_set_zoom_level(view_, factor);
  return {};
}

Result<void> GtkWindowBackend::start_dragging() {
  if (auto ok = alive(); !ok) return ok;
  if (!last_press_) return Error{"no pointer press to drag the window with"};
  gtk_window_begin_move_drag(window_, static_cast<gint>(last_press_->button), static_cast<gint>(last_press_->x_root),
                             static_cast<gint>(last_press_->y_root), last_press_->time);
  return {};
}

Result<void> GtkWindowBackend::toggle_maximize() {
  if (auto ok = alive(); !ok) return ok;
  if (gtk_window_is_maximized(window_)) {
    gtk_window_unmaximize(window_);
  } else if (config_.maximizable && resizable_) {
    gtk_window_maximize(window_);
  }
  return {};
}

void GtkWindowBackend::on_button_press(const GdkEventButton& press) {
  if (press.type == GDK_BUTTON_PRESS) last_press_ = Press{press.button, press.x_root, press.y_root, press.time};
}

void GtkWindowBackend::on_page_message(const std::string& text, const std::function<void(const std::string&)>& reply) {
  // The origin comes from the document the view shows, never from the page.
  const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  const std::string origin = origin_of(uri != nullptr ? uri : "");
  if (!message_) return reply(R"({"id":null,"payload":"no page bridge"})");
  message_(config_.label, origin, text, [reply](std::string answer) { reply(answer); });
}

bool GtkWindowBackend::grants_user_media(const std::string& document_uri, bool audio, bool video, bool display) const {
  return fw::grants_user_media({config_.label, document_uri, origin_, audio, video, display});
}

bool GtkWindowBackend::on_delete() { return events_(WindowEventKind::CloseRequested, false); }

void GtkWindowBackend::on_destroy() {
  window_ = nullptr;
  view_ = nullptr;
  events_(WindowEventKind::Destroyed, false);
}

void GtkWindowBackend::on_focus(bool gained) { events_(WindowEventKind::Focused, gained); }

void GtkWindowBackend::on_document_committed() { events_(WindowEventKind::DocumentCommitted, false); }

void GtkWindowBackend::on_page_process_ended() { events_(WindowEventKind::PageProcessEnded, false); }

bool GtkWindowBackend::on_key(const GdkEventKey& key) {
  if (!config_.zoom_hotkeys_enabled || view_ == nullptr || (key.state & GDK_CONTROL_MASK) == 0) return false;
  const double zoom = webkit_web_view_get_zoom_level(view_);
  double next = zoom;
  switch (key.keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      next = zoom + kZoomStep;
      break;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      next = zoom - kZoomStep;
      break;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      next = 1.0;
      break;
    default:
      return false;
  }
  webkit_web_view_set_zoom_level(view_, std::clamp(next, kZoomMin, kZoomMax));
  return true;
}

}  // namespace fw::gtk
