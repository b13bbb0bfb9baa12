/*
 * Finds the per-user folders from the environment: an absolute XDG variable wins, then a fixed
 * folder under HOME, else an error. The variables are read anew on each call, and nothing is
 * created or checked on disk.
 */
#include "paths.h"

#include <cstdlib>
#include <string>

namespace fw {

namespace {

// A variable set to an empty text counts as unset.
const char* non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

Result<std::filesystem::path> data_home() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory
  // convention says.
  if (const char* xdg = non_empty_env("XDG_DATA_HOME"); xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg);
  }
  if (const char* home = non_empty_env("HOME")) return std::filesystem::path(home) / ".local" / "share";
  return Error{"no data folder: neither XDG_DATA_HOME nor HOME is set"};
}

Result<std::filesystem::path> cache_home() {
  // With XDG_CACHE_HOME=`cache` and HOME=`/home/u`, the relative value is skipped and the result
  // is `/home/u/.cache`.
  if (const char* xdg = non_empty_env("XDG_CACHE_HOME"); xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg);
  }
  if (const char* home = non_empty_env("HOME")) return std::filesystem::path(home) / ".cache";
  return Error{"no cache folder: neither XDG_CACHE_HOME nor HOME is set"};
}

Result<std::filesystem::path> app_dir_under_data_home(std::string_view identifier) {
  // Joined with an empty name, the path would be the data folder shared by all applications.
  if (identifier.empty()) return Error{"no data folder: the application identifier is empty"};
  auto base = data_home();
  if (!base) return Error{base.error()};
  return base.value() / std::string(identifier);
}

}  // namespace fw
