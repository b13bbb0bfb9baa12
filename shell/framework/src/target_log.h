// Loggers named by the framework module that logs (the target), sharing the
// default logger's sinks and level, so whatever output the application
// installs on the default logger carries the framework's lines too.
#pragma once

#include <memory>
#include <string>

#include <spdlog/spdlog.h>

namespace fw {

inline constexpr const char* kAssetProtocolTarget = "fw::asset_protocol";
inline constexpr const char* kBridgeTarget = "fw::bridge";
inline constexpr const char* kNavigationTarget = "fw::navigation";

inline std::shared_ptr<spdlog::logger> target_logger(const std::string& target) {
  if (auto found = spdlog::get(target)) return found;
  auto made = spdlog::default_logger()->clone(target);
  try {
    spdlog::register_logger(made);
  } catch (const spdlog::spdlog_ex&) {
    // Another thread registered it first.
    if (auto found = spdlog::get(target)) return found;
  }
  return made;
}

}  // namespace fw
