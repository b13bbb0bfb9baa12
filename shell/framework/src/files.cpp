/*
 * Small file operations over POSIX calls that report failures as text with the path and the
 * system's reason. Descriptors are held by a guard that closes them on every return path. Writing
 * goes through a temporary file that is renamed over the target, so a reader sees the old content
 * or the new, never a part.
 */
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace fw::files {

namespace {

namespace fs = std::filesystem;

// Owns one descriptor, and a negative value means none. Copying is disabled because two owners
// would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now; false when close reports an error (a lost write).
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// `write` may take fewer bytes than asked, so the rest is sent again until none is left. An
// interruption by a signal is retried; on false, errno holds the reason.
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

}  // namespace

std::string errno_text(std::string_view what, const fs::path& path, int error) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

Result<void> create_dirs(const fs::path& dir, mode_t mode) {
  fs::path prefix;
  for (const fs::path& part : dir) {
    prefix /= part;
    // A folder that exists is left as it is, so `mode`, reduced by the umask, applies just to
    // folders made here.
    if (::mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) return err(errno_text("cannot create", prefix, errno));
  }
  struct stat st {};
  // mkdir reports EEXIST for a plain file as well, so the final path is checked to be a folder. A
  // link to a folder passes.
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return err("not a folder: " + dir.string());
  return {};
}

// Makes sure `dir` is a real folder, owned by the effective user and closed to others. Reading
// rights of others are taken away, but writing rights are refused: 0755 is narrowed to 0700, while
// 0775 fails on the group's write bit.
Result<void> create_private_dir(const fs::path& dir) {
  if (auto made = create_dirs(dir, 0700); !made) return made;
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return err(errno_text("cannot read", dir, errno));
  if (S_ISLNK(st.st_mode)) return err("refusing the folder " + dir.string() + ": it is a link");
  // The checks and the narrowing are about the folder opened here, whatever
  // happens to the name meanwhile.
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return err(errno_text("cannot open", dir, errno));
  if (::fstat(fd.get(), &st) != 0) return err(errno_text("cannot read", dir, errno));
  if (st.st_uid != ::geteuid()) return err("refusing the folder " + dir.string() + ": it belongs to another user");
  if ((st.st_mode & 022) != 0) {
    return err("refusing the folder " + dir.string() + ": other users can write to it");
  }
  if ((st.st_mode & 077) != 0 && ::fchmod(fd.get(), 0700) != 0) {
    return err(errno_text("cannot make private", dir, errno));
  }
  return {};
}

Result<void> replace_file(const fs::path& path, std::string_view content, mode_t mode) {
  // The temporary file sits in the target's own folder, because a rename is atomic only within one
  // file system.
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  Fd fd(::mkstemp(temp.data()));  // created 0600, so never readable by others meanwhile
  if (fd.get() < 0) return err(errno_text("cannot create", temp, errno));
  // `fchmod` sets the mode exactly, regardless of the umask. The data is synced before the rename,
  // so that a crash cannot leave the new name on unwritten content.
  bool ok = ::fchmod(fd.get(), mode) == 0 && write_all(fd.get(), content) && ::fsync(fd.get()) == 0;
  // Saved at once, because the close and the unlink that follow can overwrite errno.
  int error = errno;
  if (!fd.close() && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return err(errno_text("cannot write", path, error));
  }
  // Make the rename itself durable.
  Fd dir(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Done on a best-effort basis: the new file is already in place, so a failure here is not
  // reported.
  if (dir.get() >= 0) ::fsync(dir.get());
  return {};
}

// Reads until the end is reported and does not rely on a size known beforehand, so an empty file
// gives an empty string. On a failure the part already read is dropped.
Result<std::string> read_file(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return err(errno_text("cannot open", path, errno));
  std::string content;
  char buffer[4096];
  while (true) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return err(errno_text("cannot read", path, errno));
    }
    if (n == 0) return content;
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace fw::files
