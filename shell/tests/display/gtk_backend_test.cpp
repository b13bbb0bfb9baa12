// The gtk backend on a real X display with a window manager (run through
// scripts/with-display): what the headless backend records, the window
// system must show.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "fw/app.h"

namespace fw {
namespace {

std::string run_command(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// xwininfo of the client window titled `title`.
std::string window_info(const std::string& title) { return run_command("xwininfo -name '" + title + "'"); }

std::optional<int> field(const std::string& text, const std::string& name) {
  std::smatch m;
  if (std::regex_search(text, m, std::regex(name + ":\\s+(-?\\d+)"))) return std::stoi(m[1]);
  return std::nullopt;
}

// Mapping is asynchronous: wait (bounded) until the window system shows it.
bool wait_until_viewable(const std::string& title) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (window_info(title).find("IsViewable") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A private data folder, so the web view writes nothing into the real home.
void use_private_folders() {
  char folder[] = "/tmp/qm-display-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    setenv(name, (std::string(folder) + "/" + name).c_str(), 1);
  }
}

Context main_window_context() {
  Context context;
  context.config.product_name = "Quillmere";
  context.config.identifier = "com.quillmere.app";
  WindowConfig main;
  main.label = "main";
  main.page = "index.html";
  main.title = "Quillmere";
  main.size = {420, 560};
  main.resizable = false;
  main.visible = false;
  main.zoom_hotkeys_enabled = true;
  main.background_color = Rgba{255, 255, 255, 255};
  context.config.windows.push_back(main);
  return context;
}

// What the worker saw, checked on the test thread after the loop ended.
struct Observed {
  std::optional<bool> visible_at_start, resizable_at_start, visible_after_show;
  bool main_viewable = false;
  std::string main_info, main_hints;
  std::optional<Monitor> monitor;
  bool toast_built = false;
  bool toast_viewable = false;
  std::string toast_info, toast_state;
};

std::optional<bool> value_of(const Result<bool>& r) { return r.ok() ? std::optional<bool>(r.value()) : std::nullopt; }

void observe(const AppHandle& app, Observed& seen) {
  Window main = *app.get_window("main");
  seen.visible_at_start = value_of(main.is_visible());
  seen.resizable_at_start = value_of(main.is_resizable());
  (void)main.show();
  seen.main_viewable = wait_until_viewable("Quillmere");
  seen.visible_after_show = value_of(main.is_visible());
  seen.main_info = window_info("Quillmere");
  seen.main_hints = run_command("xprop -name Quillmere WM_NORMAL_HINTS");
  seen.monitor = main.current_monitor();

  auto toast = app.window_builder("incoming-call", "incoming-call.html")
                   .title("Incoming call")
                   .inner_size(340, 132)
                   .resizable(false)
                   .decorations(false)
                   .transparent(true)
                   .always_on_top(true)
                   .visible(false)
                   .focused(false)
                   .skip_taskbar(true)
                   .shadow(false)
                   .build();
  seen.toast_built = toast.ok();
  if (toast.ok()) {
    (void)toast.value().set_position({1564, 16});
    (void)toast.value().show();
    (void)toast.value().set_always_on_top(true);
    seen.toast_viewable = wait_until_viewable("Incoming call");
    // The window manager places the window just after mapping it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    seen.toast_info = window_info("Incoming call");
    seen.toast_state = run_command("xprop -name 'Incoming call' _NET_WM_STATE");
  }
  app.exit(5);
}

TEST(GtkBackend, ShowsTheConfiguredWindowAndTheToastAsAsked) {
  use_private_folders();
  Observed seen;
  std::thread worker;
  AppBuilder builder(make_default_backend());
  builder.setup([&](AppHandle& app) -> Result<void> {
    worker = std::thread([&, app] { observe(app, seen); });
    return {};
  });
  auto app = builder.build(main_window_context());
  ASSERT_TRUE(app.ok()) << app.error();
  auto code = app.value().run();
  worker.join();
  ASSERT_TRUE(code.ok()) << code.error();
  EXPECT_EQ(code.value(), 5);

  EXPECT_EQ(seen.visible_at_start, false);
  EXPECT_EQ(seen.resizable_at_start, false);
  ASSERT_TRUE(seen.main_viewable) << seen.main_info;
  EXPECT_EQ(seen.visible_after_show, true);
  EXPECT_EQ(field(seen.main_info, "Width"), 420) << seen.main_info;
  EXPECT_EQ(field(seen.main_info, "Height"), 560) << seen.main_info;
  EXPECT_NE(seen.main_hints.find("minimum size: 420 by 560"), std::string::npos) << seen.main_hints;
  EXPECT_NE(seen.main_hints.find("maximum size: 420 by 560"), std::string::npos) << seen.main_hints;
  ASSERT_TRUE(seen.monitor.has_value());
  EXPECT_EQ(seen.monitor->scale_factor, 1.0);
  EXPECT_EQ(seen.monitor->work_area_size, (PhysicalSize{1920, 1080}));

  ASSERT_TRUE(seen.toast_built);
  ASSERT_TRUE(seen.toast_viewable) << seen.toast_info;
  EXPECT_EQ(field(seen.toast_info, "Absolute upper-left X"), 1564) << seen.toast_info;
  EXPECT_EQ(field(seen.toast_info, "Absolute upper-left Y"), 16) << seen.toast_info;
  EXPECT_EQ(field(seen.toast_info, "Width"), 340) << seen.toast_info;
  EXPECT_EQ(field(seen.toast_info, "Height"), 132) << seen.toast_info;
  EXPECT_NE(seen.toast_state.find("_NET_WM_STATE_ABOVE"), std::string::npos) << seen.toast_state;
  EXPECT_NE(seen.toast_state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << seen.toast_state;
}

}  // namespace
}  // namespace fw
