/*
 * Drives make_menu and TrayBuilder against a headless app and checks both directions: what a build
 * hands to the backend, and what comes back as events. Settings flow from the builder into the
 * tray that the backend keeps under its id, where the tests read them. Events go the other way: a
 * test raises them on the backend by tray id, then looks at what the handlers recorded or at the
 * backend's call log. Tests that build trays make their own app, because a tray id can be used
 * once per app.
 */
#include "fw/tray.h"

#include <gtest/gtest.h>

#include <thread>

#include "headless_app.h"

namespace fw {
namespace {

using test::build_headless_app;

TEST(Menu, RefusesItemsWithoutIdOrTextAndIdsGivenTwice) {
  struct Case {
    std::vector<MenuItem> items;
    std::string error;
  };
  // In the last row the second item has another text and enabled flag, so the repeated id alone
  // decides the refusal.
  const std::vector<Case> cases = {
      {{{"", "Open", true}}, "a menu item needs an id"},
      {{{"open", "", true}}, "menu item `open` needs a text"},
      {{{"open", "Open", true}, {"open", "Again", false}}, "menu item id `open` is used twice"},
  };
  for (const auto& c : cases) {
    auto menu = make_menu(c.items);
    ASSERT_FALSE(menu) << c.error;
    EXPECT_EQ(menu.error(), c.error);
  }
  // A disabled item is accepted too and keeps its place and its flag.
  auto menu = make_menu({{"open", "Open", true}, {"quit", "Quit", false}});
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu.value().items().size(), 2u);
  EXPECT_EQ(menu.value().items()[1].id, "quit");
  EXPECT_FALSE(menu.value().items()[1].enabled);
}

TEST(TrayBuilder, HandsTheBackendWhatWasAskedFor) {
  auto app = build_headless_app();
  // 2 x 1 pixels at four bytes each make the 8 bytes given. A buffer too short for the size fails
  // the build, as the Failures test shows.
  Icon icon{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto built = TrayBuilder(app.handle(), "tray")
                   .tooltip("Tip")
                   .icon(icon)
                   .menu(make_menu({{"open", "Open", true}}).value())
                   .menu_on_left_click(false)
                   .build();
  ASSERT_TRUE(built) << built.error();
  EXPECT_EQ(built.value().id(), "tray");
  auto tray = app.backend->tray("tray");
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(tray->config().tooltip, "Tip");
  ASSERT_TRUE(tray->config().icon.has_value());
  EXPECT_EQ(tray->config().icon->rgba, icon.rgba);
  ASSERT_TRUE(tray->config().menu.has_value());
  EXPECT_EQ(tray->config().menu->items()[0].text, "Open");
  EXPECT_FALSE(tray->config().menu_on_left_click);
}

TEST(TrayBuilder, Failures) {
  auto app = build_headless_app();
  // The returned Tray is discarded at the end of this statement, yet the id stays taken. The "id
  // in use" row relies on that.
  ASSERT_TRUE(TrayBuilder(app.handle(), "tray").build());

  struct Case {
    std::string name;
    std::function<Result<Tray>()> build;
    std::string error;
  };
  // The third row is short because 2 x 2 pixels need 16 bytes and it gives 4.
  const std::vector<Case> cases = {
      {"no id", [&] { return TrayBuilder(app.handle(), "").build(); }, "a tray icon needs an id"},
      {"id in use", [&] { return TrayBuilder(app.handle(), "tray").build(); },
       "a tray icon with id `tray` already exists"},
      {"pixels short of the size", [&] { return TrayBuilder(app.handle(), "t2").icon(Icon{2, 2, {0, 0, 0, 0}}).build(); },
       "the tray icon's image is not 2 x 2 RGBA pixels"},
      {"backend", [&] {
         // Armed inside the lambda, so the failure hits this row's build and not an earlier one.
         // That build uses it up, which is why `t3` can be built after the loop.
         app.backend->fail_next_tray("no tray here");
         return TrayBuilder(app.handle(), "t3").build();
       },
       "no tray here"},
  };
  for (const auto& c : cases) {
    auto built = c.build();
    ASSERT_FALSE(built) << c.name;
    EXPECT_EQ(built.error(), c.error) << c.name;
  }
  // A failed build leaves nothing behind: the id is free again.
  EXPECT_TRUE(TrayBuilder(app.handle(), "t3").build());
}

TEST(TrayEvents, ReachTheHandlersOnTheMainThreadWithTheApp) {
  auto app = build_headless_app();
  std::vector<TrayIconEvent> icon_events;
  std::vector<std::string> chosen;
  // Combined with && in the handlers, so one failed check keeps it false whatever later calls
  // find.
  bool always_on_main = true;
  AppHandle handle = app.handle();
  ASSERT_TRUE(TrayBuilder(handle, "tray")
                  .menu(make_menu({{"open", "Open", true}}).value())
                  .on_tray_icon_event([&](const AppHandle& h, const TrayIconEvent& e) {
                    always_on_main = always_on_main && h.on_main_thread() && h.inner() == handle.inner();
                    icon_events.push_back(e);
                  })
                  .on_menu_event([&](const AppHandle& h, const MenuEvent& e) {
                    always_on_main = always_on_main && h.on_main_thread();
                    chosen.push_back(e.id);
                  })
                  .build());

  const TrayIconEvent right_down{TrayIconEventKind::Click, MouseButton::Right, MouseButtonState::Down};
  std::thread desktop([&] {
    app.backend->tray_icon_event("tray", right_down);
    app.backend->choose("tray", "open");
  });
  desktop.join();

  EXPECT_TRUE(always_on_main);
  EXPECT_EQ(icon_events, std::vector<TrayIconEvent>{right_down});
  EXPECT_EQ(chosen, std::vector<std::string>{"open"});
}

TEST(TrayEvents, TheMenuOpensOnTheLeftClickOnlyWhenAskedTo) {
  struct Case {
    bool menu_on_left_click;
    MouseButton button;
    bool opens;
  };
  // The flag matters for the left button alone: the right button opens the menu in both settings.
  const std::vector<Case> cases = {
      {true, MouseButton::Left, true},
      {true, MouseButton::Right, true},
      {false, MouseButton::Left, false},
      {false, MouseButton::Right, true},
  };
  for (const auto& c : cases) {
    auto app = build_headless_app();
    ASSERT_TRUE(TrayBuilder(app.handle(), "tray")
                    .menu(make_menu({{"open", "Open", true}}).value())
                    .menu_on_left_click(c.menu_on_left_click)
                    .build());
    // Empties the log of what building wrote, leaving the click's own calls to count.
    app.backend->clear_calls();
    app.backend->tray_icon_event("tray", {TrayIconEventKind::Click, c.button, MouseButtonState::Up});
    const auto calls = app.backend->calls();
    // Counts exactly, so a menu opened twice by one click fails as well.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "tray.open_menu"), c.opens ? 1 : 0)
        << "left-click menu " << c.menu_on_left_click << ", button " << static_cast<int>(c.button);
  }
}

}  // namespace
}  // namespace fw
