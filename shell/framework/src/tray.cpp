// Tray icons: checking what the shell asks for and routing the backend's
// events to the shell's handlers on the main thread.
#include "fw/tray.h"

#include <set>

#include "app_inner.h"

namespace fw {

// Checks the whole list before any item is moved into the menu, so a refused list leaves no
// half-filled Menu behind. An empty list passes and gives an empty menu.
Result<Menu> make_menu(std::vector<MenuItem> items) {
  std::set<std::string> seen;
  for (const auto& item : items) {
    if (item.id.empty()) return Error{"a menu item needs an id"};
    if (item.text.empty()) return Error{"menu item `" + item.id + "` needs a text"};
    // A click comes back from the backend as the bare id (MenuEvent), so two items sharing one
    // could not be told apart.
    if (!seen.insert(item.id).second) return Error{"menu item id `" + item.id + "` is used twice"};
  }
  Menu menu;
  menu.items_ = std::move(items);
  return menu;
}

// The builder holds the application strongly until it is destroyed; the event sink made in build()
// does not.
TrayBuilder::TrayBuilder(const AppHandle& app, std::string id) : app_(app.inner()) { config_.id = std::move(id); }

TrayBuilder& TrayBuilder::tooltip(std::string text) {
  config_.tooltip = std::move(text);
  return *this;
}

TrayBuilder& TrayBuilder::icon(Icon image) {
  config_.icon = std::move(image);
  return *this;
}

TrayBuilder& TrayBuilder::menu(Menu menu) {
  config_.menu = std::move(menu);
  return *this;
}

TrayBuilder& TrayBuilder::menu_on_left_click(bool on) {
  config_.menu_on_left_click = on;
  return *this;
}

TrayBuilder& TrayBuilder::on_tray_icon_event(TrayIconEventHandler handler) {
  on_icon_ = std::move(handler);
  return *this;
}

TrayBuilder& TrayBuilder::on_menu_event(MenuEventHandler handler) {
  on_menu_ = std::move(handler);
  return *this;
}

Result<Tray> TrayBuilder::build() {
  if (config_.id.empty()) return Error{"a tray icon needs an id"};
  if (config_.icon) {
    const Icon& image = *config_.icon;
    // Four bytes a pixel: a 32 x 32 image needs exactly 4096 bytes. The cast widens the product
    // before it is multiplied out.
    if (image.width == 0 || image.height == 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
      return Error{"the tray icon's image is not " + std::to_string(image.width) + " x " +
                   std::to_string(image.height) + " RGBA pixels"};
    }
  }

  // The handlers reach the application weakly: the icon belongs to it.
  std::weak_ptr<AppInner> weak = app_;
  TrayEventSink sink;
  // The handler is copied, so events do not depend on the builder's lifetime. With the application
  // gone or no handler set, the event is dropped.
  sink.icon = [weak, handler = on_icon_](const TrayIconEvent& event) {
    auto app = weak.lock();
    if (app && handler) handler(AppHandle(app), event);
  };
  sink.menu = [weak, handler = on_menu_](const std::string& item_id) {
    auto app = weak.lock();
    if (app && handler) handler(AppHandle(app), MenuEvent{item_id});
  };

  auto app = app_;
  // The id check, the creation and the entry in the list run as one main-thread task, so two
  // builds with the same id cannot both pass the check. The returned Tray carries the id alone;
  // the list holds what the backend made.
  return app->main->call<Tray>([&]() -> Result<Tray> {
    for (const auto& tray : app->trays) {
      if (tray->id() == config_.id) return Error{"a tray icon with id `" + config_.id + "` already exists"};
    }
    auto made = app->backend->create_tray(config_, std::move(sink));
    if (!made) return Error{made.error()};
    app->trays.push_back(made.value());
    return Tray(config_.id);
  });
}

}  // namespace fw
