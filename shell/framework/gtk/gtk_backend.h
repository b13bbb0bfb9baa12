// The Linux backend: GTK 3 windows with WebKitGTK web views, pages served
// from the custom scheme. Everything but post() on the main thread.
#pragma once

#include <atomic>
#include <thread>

#include <webkit2/webkit2.h>

#include "fw/backend.h"
#include "page_source.h"

namespace fw::gtk {

class GtkBackend final : public Backend {
 public:
  explicit GtkBackend(PageSource pages) : pages_(std::move(pages)) {}

  Result<void> initialize(const std::string& identifier) override;
  void host_pages(PageHost host) override;
  Result<std::shared_ptr<WindowBackend>> create_window(const WindowConfig& config, WindowEventSink events) override;
  Result<std::shared_ptr<TrayBackend>> create_tray(const TrayConfig& config, TrayEventSink events) override;
  int run_loop(std::function<void()> on_ready) override;
  void exit(int code) override;
  void post(std::function<void()> task) override;
  bool is_main_thread() const override;

 private:
  PageSource pages_;
  PageHost host_;
  WebKitWebContext* web_context_ = nullptr;
  std::atomic<std::thread::id> main_thread_{};
  int exit_code_ = 0;
  bool running_ = false;
  bool exit_requested_ = false;
};

}  // namespace fw::gtk
