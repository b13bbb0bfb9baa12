#include "gtk_backend.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

#include "gtk_tray.h"
#include "gtk_window.h"
#include "main_loop.h"
#include "scheme.h"

namespace fw {

std::shared_ptr<Backend> make_default_backend() { return std::make_shared<gtk::GtkBackend>(gtk::default_page_source()); }

namespace gtk {

namespace {

// The web engine measures each page process's memory on a timer, reading and
// parsing the whole of /proc/self/smaps: at its default of every 30 s that is
// about a third of what a signed-in page costs at rest. A page that grows (a
// call, a long list) is still measured again within two minutes.
constexpr double kMemoryPollSeconds = 120;

// The one web context, for every window: its data folders are the default
// context's (named after the program), with the slower memory poll.
WebKitWebContext* make_web_context() {
  WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_poll_interval(pressure, kMemoryPollSeconds);
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure, nullptr));
  webkit_memory_pressure_settings_free(pressure);
  return context;
}

}  // namespace

Result<void> GtkBackend::initialize(const std::string& identifier) {
  if (web_context_ != nullptr) return {};
  // The program name names the web view's data folders and the window class.
  if (g_get_prgname() == nullptr && !identifier.empty()) g_set_prgname(identifier.c_str());
  if (!gtk_init_check(nullptr, nullptr)) return Error{"cannot open the display"};
  main_thread_ = std::this_thread::get_id();
  web_context_ = make_web_context();
  register_page_scheme(web_context_, pages_);
  return {};
}

void GtkBackend::host_pages(PageHost host) {
  host_ = std::move(host);
  if (host_.serve) {
    pages_ = host_page_source(host_.serve);
    if (web_context_ != nullptr) register_page_scheme(web_context_, pages_);
  }
}

Result<std::shared_ptr<WindowBackend>> GtkBackend::create_window(const WindowConfig& config, WindowEventSink events) {
  if (web_context_ == nullptr) return Error{"the window system is not initialised"};
  WebKitWebView* related = nullptr;
  for (const auto& weak : windows_) {
    auto window = weak.lock();
    if (window && window->view() != nullptr) {
      related = window->view();
      break;
    }
  }
  auto made = GtkWindowBackend::create(config, std::move(events), web_context_, host_, related);
  if (!made) return Error{made.error()};
  std::erase_if(windows_, [](const auto& weak) { return weak.expired(); });
  windows_.push_back(made.value());
  return std::shared_ptr<WindowBackend>(made.value());
}

Result<std::shared_ptr<TrayBackend>> GtkBackend::create_tray(const TrayConfig& config, TrayEventSink events) {
  if (web_context_ == nullptr) return Error{"the window system is not initialised"};
  return std::shared_ptr<TrayBackend>(std::make_shared<GtkTrayBackend>(config, std::move(events)));
}

int GtkBackend::run_loop(std::function<void()> on_ready) {
  if (exit_requested_) {
    exit_requested_ = false;
    return exit_code_;
  }
  running_ = true;
  // A session logout or a plain `kill` ends the program in order, as a quit does.
  const auto on_signal = +[](gpointer self) -> gboolean {
    static_cast<GtkBackend*>(self)->exit(0);
    return G_SOURCE_CONTINUE;
  };
  const guint term = g_unix_signal_add(SIGTERM, on_signal, this);
  const guint intr = g_unix_signal_add(SIGINT, on_signal, this);
  post_to_main(std::move(on_ready));
  gtk_main();
  g_source_remove(term);
  g_source_remove(intr);
  running_ = false;
  exit_requested_ = false;
  return exit_code_;
}

void GtkBackend::exit(int code) {
  exit_code_ = code;
  exit_requested_ = true;
  if (running_ && gtk_main_level() > 0) gtk_main_quit();
}

void GtkBackend::flush() {
  // A round trip: the X server has unmapped the windows when it returns.
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
}

void GtkBackend::post(std::function<void()> task) { post_to_main(std::move(task)); }

bool GtkBackend::is_main_thread() const { return main_thread_.load() == std::this_thread::get_id(); }

}  // namespace gtk
}  // namespace fw
