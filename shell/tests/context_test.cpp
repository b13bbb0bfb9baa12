/*
 * Holds the application context returned by quillmere::build_app_context() against literal values:
 * configuration, package data, the one window, the icon, the granted commands and the permission
 * catalogue. The tests read it through context(), which builds it once and hands out one constant
 * object, so they may run in any order. Grants are plain "plugin:group|command" strings, while the
 * catalogue stores permissions by group. default_commands() turns a group's default set into the
 * same strings, using find_group() and find_permission(), so the two can be compared as sets.
 */
#include "app_context.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

// Built on the first call and kept until the process ends, so references and pointers into it,
// such as those from find_group(), stay valid throughout a test.
const fw::Context& context() {
  static const fw::Context built = quillmere::build_app_context();
  return built;
}

// Matches the whole key: "core:app" is found, "app" is not. Returns a pointer into the shared
// catalogue, or null when no group has the key, so callers check before use.
const fw::PermissionGroup* find_group(const std::string& key) {
  const auto& groups = context().permission_catalogue;
  auto it = std::find_if(groups.begin(), groups.end(), [&](const fw::PermissionGroup& g) { return g.key == key; });
  return it == groups.end() ? nullptr : &*it;
}

// The identifier is the full one with its prefix, such as "allow-set-theme". The pointer leads
// into the given group and lives only as long as that group does.
const fw::Permission* find_permission(const fw::PermissionGroup& group, const std::string& identifier) {
  auto it = std::find_if(group.permissions.begin(), group.permissions.end(),
                         [&](const fw::Permission& p) { return p.identifier == identifier; });
  return it == group.permissions.end() ? nullptr : &*it;
}

// Turns a command name into the form used in permission identifiers: "set_webview_zoom" becomes
// "set-webview-zoom". It works on its own copy, so the caller's command stays as it was.
std::string kebab(std::string command) {
  std::replace(command.begin(), command.end(), '_', '-');
  return command;
}

// The commands a group's default set allows, as page-facing names
// ("plugin:window|title"); an umbrella's default set is resolved through its
// members.
std::set<std::string> default_commands(const fw::PermissionGroup& group) {
  std::set<std::string> out;
  for (const std::string& entry : group.default_set) {
    const std::string member_suffix = ":default";
    // An entry ending in ":default" names another group: "core:app:default" has 16 characters, the
    // suffix 8, which leaves the key "core:app". The size must be greater than the suffix's, so a
    // bare ":default" is looked up as a permission and not as a group with an empty key.
    if (entry.size() > member_suffix.size() && entry.ends_with(member_suffix)) {
      const fw::PermissionGroup* member = find_group(entry.substr(0, entry.size() - member_suffix.size()));
      // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
      // function that returns a set. Hence the separate null check before the pointer is used.
      EXPECT_NE(member, nullptr) << entry;
      // The recursion ends at groups whose default set holds permissions only, which
      // CatalogueHasAllowAndDenyPerCommand checks for all but "core". A group that named itself
      // through its members would recurse without end.
      if (member != nullptr) out.merge(default_commands(*member));
      continue;
    }
    const fw::Permission* permission = find_permission(group, entry);
    EXPECT_NE(permission, nullptr) << group.key << " default names unknown " << entry;
    if (permission == nullptr) continue;
    // Grants leave out the "core:" prefix, five characters long: "core:window" gives
    // "plugin:window|title", while "autostart" keeps its key whole.
    const std::string name = group.key.starts_with("core:") ? group.key.substr(5) : group.key;
    for (const std::string& command : permission->commands_allowed) out.insert("plugin:" + name + "|" + command);
  }
  return out;
}

// The members expected under the "core" umbrella. The umbrella itself and the two plugin groups
// are left out, and CatalogueHasEveryGroup adds them where it needs the full list.
const std::vector<std::string> kCommandGroups = {"core:app",  "core:event",     "core:image",
                                                 "core:menu", "core:path",      "core:resources",
                                                 "core:tray", "core:webview",   "core:window"};

TEST(AppContextTest, Identity) {
  const fw::Config& config = context().config;
  EXPECT_EQ(config.product_name, "Quillmere");
  // Development-identifier builds append ".dev" (their logs go to a file).
  if (config.identifier.ends_with(".dev")) {
    EXPECT_EQ(config.identifier, "com.quillmere.app.dev");
  } else {
    EXPECT_EQ(config.identifier, "com.quillmere.app");
  }
  EXPECT_EQ(config.version, "0.3.62");
  // The version is held twice, as text and as parsed numbers, and both must change together.
  EXPECT_EQ(context().package_info.version, (fw::SemVer{0, 3, 62, "", ""}));
}

TEST(AppContextTest, PackageInformation) {
  const fw::PackageInfo& package = context().package_info;
  EXPECT_EQ(package.name, "Quillmere");
  EXPECT_EQ(package.authors, "Quillmere");
  EXPECT_EQ(package.description, "Quillmere desktop");
  EXPECT_EQ(package.crate_name, "quillmere");
}

TEST(AppContextTest, OneConfiguredMainWindow) {
  // Stops the test unless there is exactly one window, since the next line indexes it.
  ASSERT_EQ(context().config.windows.size(), 1u);
  const fw::WindowConfig& window = context().config.windows[0];
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.page, "index.html");
  EXPECT_EQ(window.title, "Quillmere");
  EXPECT_EQ(window.size, (fw::LogicalSize{420, 560}));
  EXPECT_FALSE(window.resizable);
  EXPECT_FALSE(window.visible);
  EXPECT_TRUE(window.zoom_hotkeys_enabled);
  EXPECT_EQ(window.background_color, (fw::Rgba{255, 255, 255, 255}));

  // Everything else keeps the framework's defaults.
  fw::WindowConfig expected;
  // The same values as above go onto a default-constructed WindowConfig. A setting that departs
  // from its default without being named here makes the comparison fail; the checks above tell
  // which of the named ones is wrong.
  expected.label = "main";
  expected.page = "index.html";
  expected.title = "Quillmere";
  expected.size = {420, 560};
  expected.resizable = false;
  expected.visible = false;
  expected.zoom_hotkeys_enabled = true;
  expected.background_color = fw::Rgba{255, 255, 255, 255};
  EXPECT_TRUE(window == expected);
}

TEST(AppContextTest, BuildSecurityAndBundleSettings) {
  const fw::Config& config = context().config;
  EXPECT_EQ(config.build.frontend_dist, "../build/client");
  // Set only in development builds.
  if (config.build.dev_url) {
    EXPECT_EQ(*config.build.dev_url, "http://localhost:5173/");
  }
  // The pages' own scripts only: no inline script but theirs (hashed per
  // page when served), no eval.
  ASSERT_TRUE(config.csp.has_value());
  // The semicolon belongs to the match: it closes the directive right after blob:, so one more
  // script source at its end would fail the test.
  EXPECT_THAT(*config.csp, testing::HasSubstr("script-src 'self' blob:;"));
  EXPECT_THAT(*config.csp, testing::Not(testing::HasSubstr("unsafe-eval")));
  EXPECT_THAT(*config.csp, testing::HasSubstr("object-src 'none'"));
  EXPECT_TRUE(config.with_global_page_api);
  EXPECT_THAT(config.bundle_icons, ElementsAre("icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                               "icons/icon.icns", "icons/icon.ico"));
}

TEST(AppContextTest, DefaultWindowIcon) {
  const fw::Icon& icon = context().default_window_icon;
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  // 32 by 32 pixels of four bytes each make 4096. The size is asserted because the checks below
  // index into the data.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // A drawn mark on a rounded tile: (nearly) transparent corner, opaque middle.
  EXPECT_LT(icon.rgba[3], 16);
  // Alpha is the fourth byte of a pixel. Row 16, column 16 is pixel 16 * 32 + 16 = 528, so its
  // alpha lies at 528 * 4 + 3 = 2115.
  EXPECT_EQ(icon.rgba[(16 * 32 + 16) * 4 + 3], 255);
}

TEST(AppContextTest, CapabilitySetWindowsAndOrigin) {
  ASSERT_EQ(context().capabilities.size(), 1u);
  const fw::Capability& capability = context().capabilities[0];
  EXPECT_EQ(capability.identifier, "default");
  EXPECT_THAT(capability.windows, ElementsAre("main", "incoming-call"));
  EXPECT_TRUE(capability.local);
}

TEST(AppContextTest, CapabilitySetGrantsNinetyFiveBuiltInCommands) {
  const std::vector<std::string>& granted = context().capabilities.at(0).allowed_commands;
  // Duplicates collapse in the set, so a command listed twice makes it smaller than the list.
  const std::set<std::string> unique(granted.begin(), granted.end());
  EXPECT_EQ(unique.size(), granted.size()) << "a command is granted twice";
  EXPECT_EQ(granted.size(), 95u);

  std::map<std::string, size_t> per_group;
  for (const std::string& name : granted) {
    ASSERT_TRUE(name.starts_with("plugin:")) << name;
    const size_t bar = name.find('|');
    ASSERT_NE(bar, std::string::npos) << name;
    // Takes what stands between "plugin:" (seven characters) and the bar. In "plugin:window|title"
    // the bar is at 13, so six characters from 7 give "window".
    ++per_group[name.substr(7, bar - 7)];
  }
  // These counts add up to the 95 above. Comparing whole maps also fails on a group that is not
  // listed, so a grant from "autostart" or "log" shows up here.
  const std::map<std::string, size_t> expected = {{"app", 8},   {"event", 4}, {"image", 5},
                                                  {"menu", 22}, {"path", 8},  {"resources", 1},
                                                  {"tray", 12}, {"webview", 5}, {"window", 30}};
  EXPECT_EQ(per_group, expected);

  for (const char* name : {"plugin:event|listen", "plugin:event|unlisten", "plugin:event|emit_to",
                           "plugin:window|set_theme", "plugin:window|start_dragging",
                           "plugin:window|internal_toggle_maximize", "plugin:webview|set_webview_zoom",
                           "plugin:app|version", "plugin:resources|close"}) {
    EXPECT_TRUE(unique.contains(name)) << name;
  }
  // Commands the pages must not be granted. The autostart and log ones do exist in the catalogue,
  // so being listed there does not amount to being granted.
  for (const char* name : {"plugin:window|close", "plugin:window|hide", "plugin:window|show",
                           "plugin:window|create", "plugin:window|set_position", "plugin:window|set_size",
                           "plugin:webview|create_webview", "plugin:webview|clear_all_browsing_data",
                           "plugin:webview|print", "plugin:autostart|enable", "plugin:autostart|disable",
                           "plugin:autostart|is_enabled", "plugin:log|log"}) {
    EXPECT_FALSE(unique.contains(name)) << name;
  }
}

TEST(AppContextTest, CapabilitySetIsTheCoreDefaultsPlusThreeCommands) {
  const fw::PermissionGroup* core = find_group("core");
  ASSERT_NE(core, nullptr);
  std::set<std::string> expected = default_commands(*core);
  // Granted on top of the defaults. Should one of them become a default, the set simply absorbs it
  // and the test still passes.
  expected.insert({"plugin:window|start_dragging", "plugin:window|set_theme", "plugin:webview|set_webview_zoom"});
  EXPECT_THAT(context().capabilities.at(0).allowed_commands, UnorderedElementsAreArray(expected));
}

TEST(AppContextTest, CatalogueHasEveryGroup) {
  std::vector<std::string> keys;
  for (const fw::PermissionGroup& group : context().permission_catalogue) keys.push_back(group.key);
  std::vector<std::string> expected = kCommandGroups;
  // Nine command groups and these three make twelve keys. The matcher ignores order but counts
  // repeats, so a missing, extra or doubled group fails.
  expected.insert(expected.end(), {"core", "autostart", "log"});
  EXPECT_THAT(keys, UnorderedElementsAreArray(expected));
}

TEST(AppContextTest, CatalogueHasAllowAndDenyPerCommand) {
  for (const fw::PermissionGroup& group : context().permission_catalogue) {
    // The umbrella has no permissions of its own and its default set names groups, so the rules
    // below do not fit it.
    if (group.key == "core") continue;
    SCOPED_TRACE(group.key);
    ASSERT_FALSE(group.permissions.empty());
    ASSERT_EQ(group.permissions.size() % 2, 0u);
    for (const fw::Permission& permission : group.permissions) {
      // Deny entries are skipped here because each allow entry looks up its own partner below.
      if (!permission.identifier.starts_with("allow-")) continue;
      ASSERT_EQ(permission.commands_allowed.size(), 1u) << permission.identifier;
      EXPECT_TRUE(permission.commands_denied.empty()) << permission.identifier;
      const std::string& command = permission.commands_allowed[0];
      // The identifier follows from the command: "set_theme" must be allowed by "allow-set-theme"
      // and denied by "deny-set-theme".
      EXPECT_EQ(permission.identifier, "allow-" + kebab(command));
      const fw::Permission* deny = find_permission(group, "deny-" + kebab(command));
      ASSERT_NE(deny, nullptr) << command;
      EXPECT_TRUE(deny->commands_allowed.empty());
      EXPECT_THAT(deny->commands_denied, ElementsAre(command));
    }
    // A default set may name only allow permissions found in the same group.
    for (const std::string& entry : group.default_set) {
      EXPECT_TRUE(entry.starts_with("allow-")) << entry;
      EXPECT_NE(find_permission(group, entry), nullptr) << entry;
    }
  }
}

TEST(AppContextTest, CatalogueCoreDefaultIsTheUnionOfItsGroups) {
  const fw::PermissionGroup* core = find_group("core");
  ASSERT_NE(core, nullptr);
  EXPECT_TRUE(core->permissions.empty());
  std::set<std::string> from_groups;
  for (const std::string& key : kCommandGroups) {
    const fw::PermissionGroup* group = find_group(key);
    ASSERT_NE(group, nullptr) << key;
    from_groups.merge(default_commands(*group));
  }
  EXPECT_EQ(default_commands(*core), from_groups);
  // A member listed twice would leave the union of commands unchanged, so only this count reveals
  // it.
  EXPECT_EQ(core->default_set.size(), kCommandGroups.size());
}

TEST(AppContextTest, CataloguePluginCommands) {
  const std::map<std::string, std::vector<std::string>> plugins = {
      {"autostart", {"allow-enable", "deny-enable", "allow-disable", "deny-disable", "allow-is-enabled",
                     "deny-is-enabled"}},
      {"log", {"allow-log", "deny-log"}},
  };
  for (const auto& [key, identifiers] : plugins) {
    const fw::PermissionGroup* group = find_group(key);
    ASSERT_NE(group, nullptr) << key;
    std::vector<std::string> actual;
    for (const fw::Permission& permission : group->permissions) actual.push_back(permission.identifier);
    EXPECT_THAT(actual, UnorderedElementsAreArray(identifiers)) << key;
  }
  const fw::PermissionGroup* autostart = find_group("autostart");
  ASSERT_NE(autostart, nullptr);
  const fw::Permission* is_enabled = find_permission(*autostart, "allow-is-enabled");
  ASSERT_NE(is_enabled, nullptr);
  // The identifier is written with hyphens, but the command inside keeps its underscore.
  EXPECT_THAT(is_enabled->commands_allowed, ElementsAre("is_enabled"));
}

}  // namespace
