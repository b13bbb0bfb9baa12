// The main window's two layouts on a real X display with a window manager:
// the expanded layout is resizable at its size with its minimum size, the
// compact one fixed at 420 × 560 again, as the window manager sees them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "fw/app.h"
#include "main_window.h"
#include "../framework/test_windows.h"
#include "private_folders.h"
#include "x11_probe.h"

namespace {

using display_test::field;
using display_test::run_command;
using display_test::wait_for;
using display_test::wait_until_viewable;
using display_test::window_info;

struct Layout {
  std::string info, hints;
  bool reached = false;
};

// Waits for the window manager to report the main window at `width` × `height`
// and for the window's size hints to say `minimum`: a window that already has
// the size (the first expand) can show it before GTK's new hints reach the
// server, which a busy machine makes likely.
Layout layout_at(int width, int height, const std::string& minimum) {
  Layout seen;
  seen.reached = wait_for([&] {
    seen.info = window_info("Quillmere");
    seen.hints = run_command("xprop -name Quillmere WM_NORMAL_HINTS");
    return field(seen.info, "Width") == width && field(seen.info, "Height") == height &&
           seen.hints.find(minimum) != std::string::npos;
  });
  return seen;
}

TEST(MainWindowLayout, ExpandsToItsSizeAndComesBackCompact) {
  display_test::use_private_folders();
  Layout expanded, compact, expanded_again;
  std::thread worker;
  fw::AppBuilder builder(fw::make_default_backend());
  builder.setup([&](fw::AppHandle& app) -> fw::Result<void> {
    worker = std::thread([&, app] {
      (void)app.get_window("main")->show();
      wait_until_viewable("Quillmere");
      // As the commands do: the whole layout change in one turn of the main loop.
      const auto layout = [&](bool expand) { app.run_on_main_sync([&] { quillmere::set_main_layout(app, expand); }); };
      layout(true);
      expanded = layout_at(1280, 832, "minimum size: 940 by 640");
      layout(false);
      compact = layout_at(420, 560, "minimum size: 420 by 560");
      layout(true);
      expanded_again = layout_at(1280, 832, "minimum size: 940 by 640");
      app.exit(0);
    });
    return {};
  });
  auto app = builder.build(fw::test::test_context());
  ASSERT_TRUE(app.ok()) << app.error();
  auto code = app.value().run();
  worker.join();
  ASSERT_TRUE(code.ok()) << code.error();

  for (const Layout* open : {&expanded, &expanded_again}) {
    EXPECT_TRUE(open->reached) << open->info;
    EXPECT_NE(open->hints.find("minimum size: 940 by 640"), std::string::npos) << open->hints;
    EXPECT_EQ(open->hints.find("maximum size"), std::string::npos) << open->hints;
  }
  EXPECT_TRUE(compact.reached) << compact.info;
  EXPECT_NE(compact.hints.find("minimum size: 420 by 560"), std::string::npos) << compact.hints;
  EXPECT_NE(compact.hints.find("maximum size: 420 by 560"), std::string::npos) << compact.hints;
}

}  // namespace
