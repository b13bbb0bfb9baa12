#include "session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include <spdlog/spdlog.h>

#include "fw/autostart.h"
#include "strict_json.h"

namespace quillmere {

namespace {

namespace fs = std::filesystem;
namespace sj = strict_json;

constexpr const char* kLogTarget = "quillmere_lib::commands::session";

// The logger named after this module, sharing the default logger's sinks.
std::shared_ptr<spdlog::logger> logger() {
  if (auto existing = spdlog::get(kLogTarget)) return existing;
  auto& sinks = spdlog::default_logger_raw()->sinks();
  auto created = std::make_shared<spdlog::logger>(kLogTarget, sinks.begin(), sinks.end());
  try {
    spdlog::initialize_logger(created);
  } catch (const spdlog::spdlog_ex&) {
    // Another thread registered it first.
    if (auto existing = spdlog::get(kLogTarget)) return existing;
  }
  return created;
}

bool is_folder(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p with mode 0700 for every folder it creates, as the XDG base
// directory rules ask for data folders.
bool create_private_dirs(const fs::path& dir) {
  fs::path prefix;
  for (const fs::path& part : dir) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return is_folder(dir);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool close() {
    int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes `content` to a fresh file beside `path` (mode 0600), flushes it and
// renames it over `path`; on any failure the old file is left as it was.
bool replace_file(const fs::path& path, std::string_view content) {
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  Fd fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return false;
  bool written = ::fchmod(fd.get(), 0600) == 0 && write_all(fd.get(), content) && ::fsync(fd.get()) == 0;
  written = fd.close() && written;
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  Fd dir(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

std::optional<std::string> read_file(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  std::string content;
  char buffer[4096];
  while (true) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) return content;
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::optional<fs::path> session_file_path(const fs::path& app_data_dir) {
  if (app_data_dir.empty() || !create_private_dirs(app_data_dir)) return std::nullopt;
  // The folder may have been made earlier by someone less careful; it is ours,
  // so keep it private. The file is 0600 regardless.
  struct stat st {};
  if (::stat(app_data_dir.c_str(), &st) == 0 && (st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) {
    ::chmod(app_data_dir.c_str(), 0700);
  }
  return app_data_dir / kSessionFileName;
}

std::string encode_session(const SessionCreds& creds) {
  return R"({"base_url":)" + sj::quote(creds.base_url) + R"(,"token":)" + sj::quote(creds.token) + "}";
}

std::optional<SessionCreds> decode_session(std::string_view text) {
  auto parsed = sj::read(text, 1);
  if (!parsed || !sj::expect_object(parsed.value())) return std::nullopt;
  auto base_url = sj::required_text(parsed.value(), "base_url");
  auto token = sj::required_text(parsed.value(), "token");
  if (!base_url || !token) return std::nullopt;
  return SessionCreds{std::move(base_url).value(), std::move(token).value()};
}

void save_session(const std::optional<fs::path>& path, const std::optional<SessionCreds>& creds) {
  if (!path) return;
  if (creds) {
    (void)replace_file(*path, encode_session(*creds));
  } else {
    ::unlink(path->c_str());
  }
}

std::optional<SessionCreds> load_session(const std::optional<fs::path>& path) {
  if (!path) return std::nullopt;
  auto content = read_file(*path);
  if (!content) return std::nullopt;
  return decode_session(*content);
}

void set_autostart(fw::AutostartStore& store, bool enable) {
  auto result = enable ? store.enable() : store.disable();
  if (!result) logger()->warn("autostart {}: {}", enable ? "enable" : "disable", result.error());
}

}  // namespace quillmere
