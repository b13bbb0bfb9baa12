// The logger of a module, named after its log target ("quillmere_lib::state").
// Every module logger writes into the framework's shared sink, which has no
// outputs unless the logging plugin is installed (development identifiers
// only): a shipped program writes no log line anywhere.
#pragma once

#include <memory>
#include <string_view>

#include <spdlog/logger.h>

#include "fw/logging.h"

namespace quillmere {

inline constexpr std::string_view kLibLogTarget = "quillmere_lib";

inline std::shared_ptr<spdlog::logger> logger(std::string_view target) { return fw::logger(target); }

}  // namespace quillmere
