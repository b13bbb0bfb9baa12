/*
 * Collects a window's settings in a WindowConfig and hands them to create_window once build() is
 * called. Nothing reaches the backend before that, so the setters may come in any order and the
 * last value given for a setting wins. Settings left alone keep the defaults of WindowConfig.
 */
#include "app_inner.h"

namespace fw {

WebviewWindowBuilder::WebviewWindowBuilder(const AppHandle& app, std::string label, std::string page)
    : app_(app.inner()) {
  config_.label = std::move(label);
  config_.page = std::move(page);
}

WebviewWindowBuilder& WebviewWindowBuilder::title(std::string title) {
  config_.title = std::move(title);
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::inner_size(double width, double height) {
  config_.size = LogicalSize{width, height};
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::resizable(bool on) {
  config_.resizable = on;
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::visible(bool on) {
  config_.visible = on;
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::focused(bool on) {
  config_.focused = on;
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::decorations(bool on) {
  config_.decorations = on;
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::shadow(bool on) {
  config_.shadow = on;
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::transparent(bool on) {
  config_.transparent = on;
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::always_on_top(bool on) {
  config_.always_on_top = on;
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::skip_taskbar(bool on) {
  config_.skip_taskbar = on;
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::maximizable(bool on) {
  config_.maximizable = on;
  return *this;
}
WebviewWindowBuilder& WebviewWindowBuilder::minimizable(bool on) {
  config_.minimizable = on;
  return *this;
}

// create_window works on its own copy of the settings: an empty title becomes the product name
// there without changing the builder. A label already in the window list comes back as an error.
Result<Window> WebviewWindowBuilder::build() { return create_window(app_, config_); }

}  // namespace fw
