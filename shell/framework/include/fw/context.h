// The application context: everything the framework needs before it can
// create the application. The build generates one function that fills it
// with constants (build_app_context); nothing in it changes after start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fw/assets.h"
#include "fw/window_config.h"

namespace fw {

struct SemVer {
  uint64_t major = 0, minor = 0, patch = 0;
  std::string pre;    // pre-release, empty when none
  std::string build;  // build metadata, empty when none
  bool operator==(const SemVer&) const = default;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string crate_name;  // the package name
};

// A raw image: rows top to bottom, 8 bits a channel.
struct Icon {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;
};

struct Permission {
  std::string identifier;  // "allow-emit", "deny-emit", ...
  std::vector<std::string> commands_allowed;
  std::vector<std::string> commands_denied;
};

// One command group of the framework or one plugin ("core:window", "autostart", ...).
struct PermissionGroup {
  std::string key;
  std::vector<Permission> permissions;
  std::vector<std::string> default_set;  // permission identifiers
};

// What pages of some windows, from some origins, may call. "core:window"-style
// built-in commands are granted by name; the application's own commands are
// not part of the set.
struct Capability {
  std::string identifier;
  std::vector<std::string> windows;              // window labels
  bool local = true;                             // embedded-asset origin only
  std::vector<std::string> allowed_commands;     // "plugin:window|show", ...
};

struct BuildConfig {
  std::string frontend_dist;                     // relative to the shell project
  std::optional<std::string> dev_url;            // development builds only
};

struct Config {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  BuildConfig build;
  std::optional<std::string> csp;                // none configured
  bool with_global_page_api = true;
  std::vector<std::string> bundle_icons;
};

struct Context {
  Config config;
  PackageInfo package_info;
  Icon default_window_icon;
  std::vector<std::string> page_scripts;         // injected at page start, in order
  std::vector<PermissionGroup> permission_catalogue;
  std::vector<Capability> capabilities;
  // The pages' build, served by the asset protocol. Null (a context built
  // in a test) leaves the backend's own page source in place.
  const AssetTable* assets = nullptr;
};

}  // namespace fw
