// The windows the shell builds, as framework tests build them: the
// configured "main" window (420 × 560, fixed size, created hidden) and the
// incoming-call toast.
#pragma once

#include "fw/app.h"

namespace fw::test {

inline Context test_context() {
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
  context.package_info.name = "Quillmere";
  return context;
}

inline Result<Window> build_toast(const AppHandle& app) {
  return app.window_builder("incoming-call", "incoming-call.html")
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
}

}  // namespace fw::test
