// The logger whose name is a module's log target ("quillmere_lib::ws_listener"),
// sharing the default logger's sinks; without installed sinks it writes
// nowhere. Tests attach a sink of their own to read the lines.
#pragma once

#include <memory>

#include <spdlog/spdlog.h>

namespace quillmere {

inline std::shared_ptr<spdlog::logger> module_logger(const char* target) {
  if (auto existing = spdlog::get(target)) return existing;
  auto& sinks = spdlog::default_logger_raw()->sinks();
  auto created = std::make_shared<spdlog::logger>(target, sinks.begin(), sinks.end());
  try {
    spdlog::initialize_logger(created);
  } catch (const spdlog::spdlog_ex&) {
    // Another thread registered it first.
    if (auto existing = spdlog::get(target)) return existing;
  }
  return created;
}

}  // namespace quillmere
