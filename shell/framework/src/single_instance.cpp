#include "fw/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "app_inner.h"
#include "files.h"
#include "paths.h"

namespace fw {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

// A folder only this user may enter.
bool private_folder(const fs::path& dir) {
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

int remaining_ms(steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

Result<sockaddr_un> socket_address(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return Error{"the socket path is too long: " + text};
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The later launch's side: connect (retrying while the first one is between
// taking the lock and listening), send, wait for the receipt.
Result<void> hand_over(const fs::path& path, const std::string& message, milliseconds connect_wait,
                       milliseconds read_wait) {
  auto address = socket_address(path);
  if (!address) return Error{address.error()};
  const auto connect_deadline = steady_clock::now() + connect_wait;
  int fd = -1;
  while (true) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Error{files::errno_text("socket", path, errno)};
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.value()), sizeof(sockaddr_un)) == 0) break;
    const int error = errno;
    ::close(fd);
    if ((error != ECONNREFUSED && error != ENOENT && error != EAGAIN) || remaining_ms(connect_deadline) == 0) {
      return Error{files::errno_text("connect", path, error)};
    }
    ::usleep(20 * 1000);
  }
  const bool sent = write_all(fd, message);
  ::shutdown(fd, SHUT_WR);
  // The receipt tells that the first instance took the message.
  char receipt[8];
  pollfd waiting{fd, POLLIN, 0};
  const bool answered = sent && ::poll(&waiting, 1, static_cast<int>(read_wait.count())) == 1 &&
                        ::recv(fd, receipt, sizeof receipt, 0) > 0;
  ::close(fd);
  if (!answered) return Error{"the running instance did not confirm the hand-over"};
  return {};
}

void default_exit(int code) {
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace

std::string encode_hand_over(const HandOver& hand_over) {
  Json message = {{"args", hand_over.args}, {"cwd", hand_over.cwd}};
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<HandOver> decode_hand_over(std::string_view text) {
  // One set of member names per open object: a name given twice is refused
  // rather than silently taking its last value.
  std::vector<std::set<std::string>> open;
  bool duplicate = false;
  auto check = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      open.emplace_back();
    } else if (event == Json::parse_event_t::object_end && !open.empty()) {
      open.pop_back();
    } else if (event == Json::parse_event_t::key && !open.empty()) {
      if (!open.back().insert(parsed.get<std::string>()).second) duplicate = true;
    }
    return true;
  };
  Json parsed = Json::parse(text.begin(), text.end(), check, /*allow_exceptions=*/false);
  if (duplicate || parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  auto args = parsed.find("args");
  auto cwd = parsed.find("cwd");
  if (args == parsed.end() || !args->is_array() || cwd == parsed.end() || !cwd->is_string()) return std::nullopt;
  HandOver out;
  for (const auto& arg : *args) {
    if (!arg.is_string()) return std::nullopt;
    out.args.push_back(arg.get<std::string>());
  }
  out.cwd = cwd->get<std::string>();
  return out;
}

Result<fs::path> single_instance_dir() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
    fs::path dir(runtime);
    if (dir.is_absolute() && private_folder(dir)) return dir;
  }
  // Not a shared place such as /tmp, where another user could make the
  // folder first: the user's own cache folder.
  auto cache = cache_home();
  if (!cache) return Error{cache.error()};
  const fs::path dir = cache.value() / "fw-single-instance";
  if (auto made = files::create_private_dir(dir); !made) return Error{made.error()};
  return dir;
}

SingleInstancePlugin::SingleInstancePlugin(SecondInstanceCallback callback, SingleInstanceOptions options)
    : callback_(std::move(callback)), options_(std::move(options)) {
  if (!options_.exit_process) options_.exit_process = default_exit;
}

SingleInstancePlugin::~SingleInstancePlugin() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    (void)!::write(wake_fd_, &one, sizeof one);
    thread_.join();
  }
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    // Still ours: the lock is held until the next line.
    ::unlink(socket_path_.c_str());
  }
  if (wake_fd_ >= 0) ::close(wake_fd_);
  // The lock file stays: removing it would let two processes lock
  // different files of one name.
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::string SingleInstancePlugin::name() const { return "single-instance"; }

Result<void> SingleInstancePlugin::initialize(AppHandle& app) {
  if (lock_fd_ >= 0) return {};
  const std::string& identifier = app.context().config.identifier;
  if (identifier.empty() || identifier.find('/') != std::string::npos || identifier[0] == '.') {
    return Error{"the identifier `" + identifier + "` cannot name a file"};
  }
  fs::path folder = options_.folder;
  if (folder.empty()) {
    auto dir = single_instance_dir();
    if (!dir) return Error{dir.error()};
    folder = dir.value();
  }
  const fs::path lock_path = folder / (identifier + ".lock");
  socket_path_ = folder / (identifier + ".sock");
  auto address = socket_address(socket_path_);
  if (!address) return Error{address.error()};

  const int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd < 0) return Error{files::errno_text("open", lock_path, errno)};
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(lock_fd);
    if (error != EWOULDBLOCK) return Error{files::errno_text("flock", lock_path, error)};
    // Another process is first.
    char cwd[4096];
    HandOver message{app.args(), ::getcwd(cwd, sizeof cwd) != nullptr ? cwd : ""};
    if (auto sent = hand_over(socket_path_, encode_hand_over(message), options_.connect_wait, options_.read_wait);
        !sent) {
      std::fprintf(stderr, "another instance is running; %s\n", sent.error().c_str());
    }
    options_.exit_process(0);
    return {};
  }
  lock_fd_ = lock_fd;

  // Whatever socket file is there was left by a process that no longer
  // holds the lock.
  ::unlink(socket_path_.c_str());
  listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd_ < 0) return Error{files::errno_text("socket", socket_path_, errno)};
  if (::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address.value()), sizeof(sockaddr_un)) != 0) {
    return Error{files::errno_text("bind", socket_path_, errno)};
  }
  ::chmod(socket_path_.c_str(), 0600);
  if (::listen(listen_fd_, SOMAXCONN) != 0) return Error{files::errno_text("listen", socket_path_, errno)};
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC);
  if (wake_fd_ < 0) return Error{"eventfd: " + std::string(std::strerror(errno))};

  app_ = app.inner();
  main_ = app.inner()->main;
  thread_ = std::thread([this] { serve(); });
  return {};
}

namespace {

// One later launch's connection while its message comes in.
struct Incoming {
  int fd;
  steady_clock::time_point deadline;
  std::string text;
};

enum class Progress { More, Complete, Dropped };

// Reads what has arrived; complete once the peer ended its side.
Progress read_available(Incoming& in) {
  char buffer[4096];
  while (true) {
    const ssize_t n = ::recv(in.fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? Progress::More : Progress::Dropped;
    if (n == 0) return Progress::Complete;
    in.text.append(buffer, static_cast<std::size_t>(n));
    if (in.text.size() > kMaxHandOverBytes) return Progress::Dropped;
  }
}

bool same_user(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

}  // namespace

void SingleInstancePlugin::serve() {
  // Connections are read side by side, each within its own deadline, so
  // idle or slow ones never keep a later launch waiting. Beyond the cap new
  // ones wait in the listen queue until a place is free.
  std::vector<Incoming> open;
  auto drop = [&open](std::size_t i) {
    ::close(open[i].fd);
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
  };
  std::vector<pollfd> fds;
  while (true) {
    const auto now = steady_clock::now();
    for (std::size_t i = open.size(); i-- > 0;) {
      if (open[i].deadline <= now) drop(i);
    }
    const bool room = open.size() < kMaxHandOverConnections;
    fds.assign({{wake_fd_, POLLIN, 0}, {room ? listen_fd_ : -1, POLLIN, 0}});
    int wait_ms = -1;
    for (const Incoming& in : open) {
      fds.push_back({in.fd, POLLIN, 0});
      const int left = std::max(remaining_ms(in.deadline), 1);
      wait_ms = wait_ms < 0 ? left : std::min(wait_ms, left);
    }
    if (::poll(fds.data(), static_cast<nfds_t>(fds.size()), wait_ms) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) break;

    for (std::size_t i = open.size(); i-- > 0;) {
      if (fds[i + 2].revents == 0) continue;
      const Progress progress = read_available(open[i]);
      if (progress == Progress::More) continue;
      if (progress == Progress::Complete) take_message(open[i].fd, open[i].text);
      drop(i);
    }
    while ((fds[1].revents & POLLIN) != 0 && open.size() < kMaxHandOverConnections) {
      const int connection = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (connection < 0) break;
      // Only this user's processes may hand over.
      if (!same_user(connection)) {
        ::close(connection);
        continue;
      }
      open.push_back({connection, steady_clock::now() + options_.read_wait, {}});
    }
  }
  for (const Incoming& in : open) ::close(in.fd);
}

void SingleInstancePlugin::take_message(int connection, const std::string& text) {
  auto message = decode_hand_over(text);
  if (!message) return;

  // The callback runs on the main thread. This thread never holds the
  // application (it could be the last holder, and the application owns this
  // thread); the task reaches it weakly, as it may outlive it in the queue.
  main_->post([weak = app_, callback = callback_, message = std::move(*message)] {
    auto alive = weak.lock();
    if (alive && callback) callback(AppHandle(alive), message.args, message.cwd);
  });
  (void)write_all(connection, "ok\n");
}

}  // namespace fw
