// Captures the lines one module logger writes, as "level message".
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "module_logger.h"

namespace quillmere::test {

// Attaches a ring buffer sink to the module's logger for the lifetime of the object. spdlog does
// not lock a logger's sink list, so construct and destroy a capture while no other thread logs to
// that logger.
class LogCapture {
 public:
  explicit LogCapture(const std::string& target)
      : logger_(module_logger(target.c_str())), sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
    logger_->sinks().push_back(sink_);
  }
  ~LogCapture() {
    auto& sinks = logger_->sinks();
    // Removes this object's own sink by pointer, so other sinks on the logger stay in place.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The sink keeps the latest 64 messages; in a longer run the oldest drop out.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& msg : sink_->last_raw()) {
      auto level = spdlog::level::to_string_view(msg.level);
      out.push_back(std::string(level.data(), level.size()) + " " + std::string(msg.payload.data(), msg.payload.size()));
    }
    return out;
  }

 private:
  std::shared_ptr<spdlog::logger> logger_;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace quillmere::test
