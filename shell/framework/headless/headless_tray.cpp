/*
 * Holds tray icons in memory and delivers desktop events to them: create_tray lists an icon with
 * its sinks, and the event controls find it by id, then call a sink on the main thread. The lock
 * is let go before a sink runs, so a handler may call the backend. Hiding only sets a flag, so a
 * hidden icon is still found and still gets events.
 */
#include "shared.h"

namespace fw::headless {

void HeadlessTray::hide() {
  std::lock_guard lock(shared_->mutex);
  shared_->calls.push_back(config_.id + ".hide");
  hidden_ = true;
}

bool HeadlessTray::hidden() const {
  std::lock_guard lock(shared_->mutex);
  return hidden_;
}

std::shared_ptr<HeadlessTray> HeadlessBackend::tray(std::string_view id) const {
  std::lock_guard lock(shared_->mutex);
  for (const auto& t : shared_->trays) {
    if (t->id() == id) return t;
  }
  return nullptr;
}

void HeadlessBackend::fail_next_tray(std::string error) {
  std::lock_guard lock(shared_->mutex);
  shared_->fail_next_tray = std::move(error);
}

Result<std::shared_ptr<TrayBackend>> HeadlessBackend::create_tray(const TrayConfig& config, TrayEventSink events) {
  std::lock_guard lock(shared_->mutex);
  shared_->calls.push_back("tray.create(" + config.id + ")");
  if (shared_->fail_next_tray) {
    // Copied before the reset, so one injected error fails one creation; the attempt is logged all
    // the same.
    Error failure{*shared_->fail_next_tray};
    shared_->fail_next_tray.reset();
    return failure;
  }
  auto made = std::make_shared<HeadlessTray>(shared_, config, std::move(events));
  shared_->trays.push_back(made);
  return std::shared_ptr<TrayBackend>(made);
}

void HeadlessBackend::tray_icon_event(std::string_view id, const TrayIconEvent& event) {
  auto icon = tray(id);
  if (!icon) return;
  run_on_main_and_wait([&] {
    const bool release = event.kind == TrayIconEventKind::Click && event.button_state == MouseButtonState::Up;
    // Releasing Left opens the menu only with menu_on_left_click set, Right whenever there is a
    // menu; a press never does.
    const bool opens_menu = release && icon->config().menu &&
                            (event.button == MouseButton::Right ||
                             (event.button == MouseButton::Left && icon->config().menu_on_left_click));
    if (opens_menu) {
      std::lock_guard lock(shared_->mutex);
      shared_->calls.push_back(icon->id() + ".open_menu");
    }
    if (icon->sink().icon) icon->sink().icon(event);
  });
}

void HeadlessBackend::choose(std::string_view id, const std::string& item_id) {
  auto icon = tray(id);
  if (!icon) return;
  run_on_main_and_wait([&] {
    if (icon->sink().menu) icon->sink().menu(item_id);
  });
}

}  // namespace fw::headless
