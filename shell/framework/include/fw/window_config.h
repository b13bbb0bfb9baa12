// Everything a window is created with. The configured window ("main") comes
// from the application context; others are built in code with
// WebviewWindowBuilder. Defaults are the framework's defaults.
#pragma once

#include <optional>
#include <string>

#include "fw/geometry.h"

namespace fw {

struct WindowConfig {
  std::string label = "main";
  std::string page = "index.html";  // an embedded asset path
  std::string title;
  LogicalSize size{800, 600};
  std::optional<LogicalSize> min_size;
  bool resizable = true;
  bool visible = true;
  bool focused = true;  // takes focus when shown
  bool decorations = true;
  bool shadow = true;
  bool transparent = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool zoom_hotkeys_enabled = false;
  std::optional<Rgba> background_color;
  bool operator==(const WindowConfig&) const = default;
};

}  // namespace fw
