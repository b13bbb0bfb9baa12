#include "fw/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "app_inner.h"
#include "files.h"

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
  const fs::path dir = "/tmp/fw-" + std::to_string(geteuid());
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return Error{files::errno_text("mkdir", dir, errno)};
  // An existing folder must be our own private one, never a link or a
  // folder someone else prepared.
  if (!private_folder(dir)) return Error{"the folder " + dir.string() + " is not a private folder of this user"};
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
  if (::listen(listen_fd_, 8) != 0) return Error{files::errno_text("listen", socket_path_, errno)};
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC);
  if (wake_fd_ < 0) return Error{"eventfd: " + std::string(std::strerror(errno))};

  app_ = app.inner();
  main_ = app.inner()->main;
  thread_ = std::thread([this] { serve(); });
  return {};
}

void SingleInstancePlugin::serve() {
  while (true) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    const int connection = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) continue;
    read_one(connection);
    ::close(connection);
  }
}

void SingleInstancePlugin::read_one(int connection) {
  // Only this user's processes may hand over.
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) return;

  // Up to the cap, within the read time; a longer or slower message is dropped.
  std::string text;
  const auto deadline = steady_clock::now() + options_.read_wait;
  char buffer[4096];
  while (true) {
    pollfd waiting{connection, POLLIN, 0};
    const int wait_ms = remaining_ms(deadline);
    if (wait_ms == 0 || ::poll(&waiting, 1, wait_ms) != 1) return;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return;
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kMaxHandOverBytes) return;
  }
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
