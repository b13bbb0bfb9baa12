#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "calls/device_monitor.h"

namespace quillmere::calls {
namespace {

// A listening socket at `path` for as long as it lives, like a sound
// server's.
class ListeningSocket {
 public:
  explicit ListeningSocket(const std::string& path) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << std::strerror(errno);
    EXPECT_EQ(::listen(fd_, 4), 0);
  }
  ~ListeningSocket() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;

 private:
  std::string path_;
  int fd_ = -1;
};

class SoundServer : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qm-sound-server-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    socket_ = (dir_ / "native").string();
    const char* before = std::getenv("PULSE_SERVER");
    if (before) saved_ = before;
    had_ = before != nullptr;
    ::setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
  }
  void TearDown() override {
    if (had_) {
      ::setenv("PULSE_SERVER", saved_.c_str(), 1);
    } else {
      ::unsetenv("PULSE_SERVER");
    }
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  std::string socket_;
  std::string saved_;
  bool had_ = false;
};

TEST_F(SoundServer, IsNoneWhereNothingListens) {
  EXPECT_EQ(DeviceMonitor::sound_server(), std::nullopt);
  { ListeningSocket gone(socket_); }
  EXPECT_EQ(DeviceMonitor::sound_server(), std::nullopt);
}

TEST_F(SoundServer, StaysTheSameWhileOneServerRuns) {
  ListeningSocket server(socket_);
  const auto first = DeviceMonitor::sound_server();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(DeviceMonitor::sound_server(), first);
}

// The device monitor restarts only when the identity changes: a daemon that
// went and came back between two looks must not look like the one before,
// also where the file system gives its socket the same inode again.
TEST_F(SoundServer, IsAnotherOneForADaemonStartedAnewAtTheSamePath) {
  for (int round = 0; round < 20; round += 1) {
    std::optional<std::string> before;
    {
      ListeningSocket server(socket_);
      before = DeviceMonitor::sound_server();
    }
    // No daemon comes back within the same few milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ListeningSocket again(socket_);
    const auto after = DeviceMonitor::sound_server();
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(before, after) << "round " << round;
  }
}

}  // namespace
}  // namespace quillmere::calls
