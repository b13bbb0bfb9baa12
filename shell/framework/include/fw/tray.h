// The tray icon and its menu. The shell describes the icon with TrayBuilder
// and gets its events on the main thread; how the icon is drawn (and by which
// desktop service) is the backend's business.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/context.h"
#include "fw/result.h"

namespace fw {

class AppHandle;
struct AppInner;

struct MenuItem {
  std::string id;
  std::string text;  // shown as is: no mnemonics, no accelerators
  bool enabled = true;
};

// A menu's items in order. Built only through make_menu, so every menu has
// items with a non-empty id and text and no id twice.
class Menu {
 public:
  const std::vector<MenuItem>& items() const { return items_; }

 private:
  friend Result<Menu> make_menu(std::vector<MenuItem> items);
  std::vector<MenuItem> items_;
};

Result<Menu> make_menu(std::vector<MenuItem> items);

enum class TrayIconEventKind { Click, DoubleClick, Enter, Move, Leave };
enum class MouseButton { Left, Right, Middle };
enum class MouseButtonState { Up, Down };

struct TrayIconEvent {
  TrayIconEventKind kind = TrayIconEventKind::Click;
  MouseButton button = MouseButton::Left;         // Click and DoubleClick
  MouseButtonState button_state = MouseButtonState::Up;  // Click
  bool operator==(const TrayIconEvent&) const = default;
};

struct MenuEvent {
  std::string id;  // the chosen item's id
};

using TrayIconEventHandler = std::function<void(const AppHandle& app, const TrayIconEvent& event)>;
using MenuEventHandler = std::function<void(const AppHandle& app, const MenuEvent& event)>;

// What a backend builds an icon from.
struct TrayConfig {
  std::string id;
  std::string tooltip;
  std::optional<Icon> icon;
  std::optional<Menu> menu;
  // When off, a left click only reports its events; the menu opens on the
  // right click.
  bool menu_on_left_click = true;
};

// A live tray icon. It stays until the application ends.
class Tray {
 public:
  explicit Tray(std::string id) : id_(std::move(id)) {}
  const std::string& id() const { return id_; }

 private:
  std::string id_;
};

class TrayBuilder {
 public:
  TrayBuilder(const AppHandle& app, std::string id);

  TrayBuilder& tooltip(std::string text);
  TrayBuilder& icon(Icon image);
  TrayBuilder& menu(Menu menu);
  TrayBuilder& menu_on_left_click(bool on);
  TrayBuilder& on_tray_icon_event(TrayIconEventHandler handler);
  TrayBuilder& on_menu_event(MenuEventHandler handler);

  // Creates the icon on the main thread. Fails for an empty or used id, an
  // icon whose pixels do not match its size, or when the backend fails.
  Result<Tray> build();

 private:
  std::shared_ptr<AppInner> app_;
  TrayConfig config_;
  TrayIconEventHandler on_icon_;
  MenuEventHandler on_menu_;
};

}  // namespace fw
