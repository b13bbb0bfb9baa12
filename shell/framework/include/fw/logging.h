// Logging: every logger of the program is a spdlog logger named after its
// module path (the target) and writes into one shared distribution sink.
// That sink has no outputs until the logging plugin adds them, so a program
// without the plugin writes no log line anywhere; loggers made before the
// plugin get its outputs as well as those made after.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/dist_sink.h>

#include "fw/app.h"

namespace fw {

// The process's shared sink. The first call also makes the default logger
// write into it only, so nothing reaches standard output by default.
std::shared_ptr<spdlog::sinks::dist_sink_mt> log_sink();

// The logger named `target`, created on first use with the shared sink as
// its only sink. Safe from any thread.
std::shared_ptr<spdlog::logger> logger(std::string_view target);

struct LoggingOptions {
  spdlog::level::level_enum level = spdlog::level::info;
  bool to_stdout = true;
  // The log file's folder; empty: "logs" under the application's local data
  // folder. The file is named after the product.
  std::filesystem::path folder;
  std::size_t max_file_size = 40000;
};

// Adds standard output and a size-capped file to the shared sink while it
// lives. A full file is moved aside to "<name>.1.log" (one older file is
// kept) and a new one is begun, so neither ever exceeds the cap.
class LoggingPlugin final : public Plugin {
 public:
  explicit LoggingPlugin(LoggingOptions options = {});
  ~LoggingPlugin() override;
  LoggingPlugin(const LoggingPlugin&) = delete;
  LoggingPlugin& operator=(const LoggingPlugin&) = delete;

  std::string name() const override;
  // Fails when the folder cannot be created or the file not opened.
  Result<void> initialize(AppHandle& app) override;

  // The file being written, once initialised.
  const std::optional<std::filesystem::path>& file() const { return file_; }

 private:
  LoggingOptions options_;
  std::vector<spdlog::sink_ptr> added_;
  std::optional<std::filesystem::path> file_;
};

}  // namespace fw
