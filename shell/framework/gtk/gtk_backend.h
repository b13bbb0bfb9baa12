// The Linux backend: GTK 3 windows with WebKitGTK web views, pages served
// from the custom scheme. Everything but post() on the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <webkit2/webkit2.h>

#include "fw/backend.h"
#include "page_source.h"

namespace fw::gtk {

class GtkWindowBackend;

class GtkBackend final : public Backend {
 public:
  explicit GtkBackend(PageSource pages) : pages_(std::move(pages)) {}

  Result<void> initialize(const std::string& identifier) override;
  void host_pages(PageHost host) override;
  Result<std::shared_ptr<WindowBackend>> create_window(const WindowConfig& config, WindowEventSink events) override;
  Result<std::shared_ptr<TrayBackend>> create_tray(const TrayConfig& config, TrayEventSink events) override;
  int run_loop(std::function<void()> on_ready) override;
  void exit(int code) override;
  void flush() override;
  void post(std::function<void()> task) override;
  bool is_main_thread() const override;

 private:
  PageSource pages_;
  PageHost host_;
  WebKitWebContext* web_context_ = nullptr;
  // The windows made so far: a new window's view shares the web process of
  // the first one still alive (the main window's), so the toast adds no
  // web engine process of its own.
  std::vector<std::weak_ptr<GtkWindowBackend>> windows_;
  std::atomic<std::thread::id> main_thread_{};
  int exit_code_ = 0;
  bool running_ = false;
  bool exit_requested_ = false;
};

}  // namespace fw::gtk
