// Looking at windows from outside, as a user's desktop sees them: the X
// tools (xwininfo, xprop) on the private display of scripts/with-display.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>

namespace display_test {

inline std::string run_command(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// xwininfo of the client window titled `title`.
inline std::string window_info(const std::string& title) { return run_command("xwininfo -name '" + title + "'"); }

inline std::optional<int> field(const std::string& text, const std::string& name) {
  std::smatch m;
  if (std::regex_search(text, m, std::regex(name + ":\\s+(-?\\d+)"))) return std::stoi(m[1]);
  return std::nullopt;
}

// The window system answers asynchronously: wait (bounded) for a condition.
inline bool wait_for(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(15)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

inline bool wait_until_viewable(const std::string& title) {
  return wait_for([&] { return window_info(title).find("IsViewable") != std::string::npos; });
}

}  // namespace display_test
