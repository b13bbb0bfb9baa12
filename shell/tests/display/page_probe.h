// What the web-view tests share: a folder of fixture pages, the reports a
// probe script in them sends, a stand-in for the system browser that writes
// down what it was given, and the framework's log lines.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>

#include "fw/json.h"
#include "fw/logging.h"
#include "private_folders.h"

namespace display_test {

// A fresh folder under /tmp, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    char made[] = "/tmp/qm-pages-XXXXXX";
    path_ = ::mkdtemp(made) != nullptr ? made : "";
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

  void write(const std::string& name, const std::string& text, bool executable = false) const {
    const auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    if (executable) ::chmod(file.c_str(), 0755);
  }

 private:
  std::filesystem::path path_;
};

// Private data folders, so the web view writes nothing into the real home.
inline void use_private_folders(const TempFolder& folder) { use_folders_under(folder.path()); }

// The reports of the probe script, in arrival order, each a JSON object with
// a "step".
struct Reports {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<fw::Json> items;

  void add(fw::Json item) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(item));
    changed.notify_all();
  }
  // The first report that `match` accepts, waiting (bounded) for it; null
  // when none came.
  fw::Json wait_for(const std::function<bool(const fw::Json&)>& match,
                    std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex);
    fw::Json found;
    changed.wait_for(lock, limit, [&] {
      for (const auto& item : items) {
        if (match(item)) {
          found = item;
          return true;
        }
      }
      return false;
    });
    return found;
  }
  // Waits (bounded) until `done` holds for all reports so far.
  bool wait_until(const std::function<bool(const std::vector<fw::Json>&)>& done,
                  std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return done(items); });
  }
  fw::Json wait_for(const std::string& step) {
    return wait_for([&](const fw::Json& item) { return item.value("step", "") == step; });
  }
  std::vector<fw::Json> all() {
    std::lock_guard lock(mutex);
    return items;
  }
};

// An `xdg-open` first on PATH that appends each address it is given to a
// file, one per line.
class StubBrowser {
 public:
  StubBrowser() {
    folder_.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + (folder_.path() / "opened").string() + "'\n",
                  /*executable=*/true);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", ((folder_.path() / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
  }
  std::vector<std::string> opened() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_.path() / "opened");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  TempFolder folder_;
};

// The lines every framework logger writes ("level text"), from now on.
class FrameworkLog {
 public:
  FrameworkLog() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)) { fw::log_sink()->add_sink(sink_); }
  ~FrameworkLog() { fw::log_sink()->remove_sink(sink_); }
  FrameworkLog(const FrameworkLog&) = delete;
  FrameworkLog& operator=(const FrameworkLog&) = delete;

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& msg : sink_->last_raw()) {
      const auto level = spdlog::level::to_string_view(msg.level);
      out.push_back(std::string(level.data(), level.size()) + " " + std::string(msg.payload.data(), msg.payload.size()));
    }
    return out;
  }
  bool has(const std::string& line) const {
    const auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace display_test
