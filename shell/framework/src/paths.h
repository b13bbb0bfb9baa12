// The per-user data folders. On Linux the roaming and the local folder are
// the same: $XDG_DATA_HOME (an absolute path) or ~/.local/share.
#pragma once

#include <filesystem>
#include <string_view>

#include "fw/result.h"

namespace fw {

Result<std::filesystem::path> data_home();
Result<std::filesystem::path> app_dir_under_data_home(std::string_view identifier);

}  // namespace fw
