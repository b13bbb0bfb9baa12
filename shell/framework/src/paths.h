// The per-user folders. On Linux the roaming and the local data folder are
// the same: $XDG_DATA_HOME (an absolute path) or ~/.local/share.
#pragma once

#include <filesystem>
#include <string_view>

#include "fw/result.h"

namespace fw {

Result<std::filesystem::path> data_home();
// The user's own cache folder: $XDG_CACHE_HOME (an absolute path) or ~/.cache.
Result<std::filesystem::path> cache_home();
Result<std::filesystem::path> app_dir_under_data_home(std::string_view identifier);

}  // namespace fw
