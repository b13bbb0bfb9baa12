// One process per identifier and login session. The first process holds a
// lock (flock on "<identifier>.lock") and listens on the Unix socket
// "<identifier>.sock" beside it, in $XDG_RUNTIME_DIR or else a private
// folder in the user's cache folder. A later process finds the lock taken, sends its
// arguments and working directory to the socket as one JSON object and ends
// with status 0 during the build. The lock decides who is first: a socket
// file left behind by a crash is replaced.
//
// What arrives on the socket is untrusted: only peers of the same user are
// read, a message is bounded in size and time, and it must be strict JSON.
// Connections are read side by side, so idle ones cannot hold up a launch.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fw/app.h"

namespace fw {

class MainThread;

struct HandOver {
  std::vector<std::string> args;  // the later launch's arguments, program name first
  std::string cwd;
  bool operator==(const HandOver&) const = default;
};

// {"args":[...],"cwd":"..."}; bytes that are not UTF-8 become U+FFFD.
std::string encode_hand_over(const HandOver& hand_over);

// One JSON object with "args" (a list of text) and "cwd" (text), no member
// given twice, nothing after it; other members are ignored. Anything else is
// none.
std::optional<HandOver> decode_hand_over(std::string_view text);

inline constexpr std::size_t kMaxHandOverBytes = 64 * 1024;
// Connections read at the same time; each has read_wait to deliver.
inline constexpr std::size_t kMaxHandOverConnections = 32;

// $XDG_RUNTIME_DIR when it is an absolute path to a folder of this user that
// no one else may enter; else "fw-single-instance" in the user's cache
// folder ($XDG_CACHE_HOME or ~/.cache), created with mode 0700 and refused
// when it is a link, someone else's or writable by others.
Result<std::filesystem::path> single_instance_dir();

using SecondInstanceCallback =
    std::function<void(const AppHandle& app, const std::vector<std::string>& args, const std::string& cwd)>;

struct SingleInstanceOptions {
  std::filesystem::path folder;  // empty: single_instance_dir()
  // How a later launch ends; the default flushes the standard streams and
  // leaves at once, without running destructors of a half-built app.
  std::function<void(int code)> exit_process;
  // How long a later launch tries to reach the first one (it may be between
  // taking the lock and listening), and waits for its receipt.
  std::chrono::milliseconds connect_wait{2000};
  std::chrono::milliseconds read_wait{2000};
};

class SingleInstancePlugin final : public Plugin {
 public:
  explicit SingleInstancePlugin(SecondInstanceCallback callback, SingleInstanceOptions options = {});
  ~SingleInstancePlugin() override;
  SingleInstancePlugin(const SingleInstancePlugin&) = delete;
  SingleInstancePlugin& operator=(const SingleInstancePlugin&) = delete;

  std::string name() const override;
  // First process: takes the lock and starts listening. Later process: hands
  // over and calls exit_process(0). Fails when the folder, lock or socket
  // cannot be set up.
  Result<void> initialize(AppHandle& app) override;

  // True once this process holds the lock.
  bool is_first() const { return lock_fd_ >= 0; }
  const std::filesystem::path& socket_path() const { return socket_path_; }

 private:
  void serve();
  void take_message(int connection, const std::string& text);

  SecondInstanceCallback callback_;
  SingleInstanceOptions options_;
  std::weak_ptr<AppInner> app_;
  std::shared_ptr<MainThread> main_;
  std::filesystem::path socket_path_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  int wake_fd_ = -1;  // eventfd: ends the listening thread
  std::thread thread_;
};

}  // namespace fw
