// The logger whose name is a module's log target ("quillmere_lib::ws_listener").
// Kept for the modules that call it by this name; see log.h.
#pragma once

#include <memory>

#include "log.h"

namespace quillmere {

inline std::shared_ptr<spdlog::logger> module_logger(const char* target) { return logger(target); }

}  // namespace quillmere
