// The Linux start-at-login entry: an XDG autostart desktop entry.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "fw/autostart.h"

namespace fw {

namespace {

namespace fs = std::filesystem;

std::string errno_text(std::string_view what, const fs::path& path, int error) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Characters that make an Exec argument need quotes.
bool needs_quotes(std::string_view arg) {
  if (arg.empty()) return true;
  return arg.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string_view::npos;
}

std::string exec_argument(std::string_view arg) {
  std::string out;
  if (!needs_quotes(arg)) {
    out = arg;
  } else {
    out = "\"";
    for (char c : arg) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  // A lone "%" would start a field code.
  std::string doubled;
  for (char c : out) {
    doubled += c;
    if (c == '%') doubled += '%';
  }
  return doubled;
}

// Escapes a desktop-entry string value (applied after the Exec quoting).
std::string string_value(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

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

Result<void> create_dirs(const fs::path& dir) {
  fs::path prefix;
  for (const fs::path& part : dir) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return err(errno_text("cannot create", prefix, errno));
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return err("not a folder: " + dir.string());
  return {};
}

// Writes the entry beside its final name and renames it into place, so a
// session manager never reads half an entry.
Result<void> replace_file(const fs::path& path, std::string_view content) {
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return err(errno_text("cannot create", temp, errno));
  bool ok = ::fchmod(fd, 0644) == 0 && write_all(fd, content) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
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
  return {};
}

}  // namespace

std::string desktop_exec_line(const fs::path& program, const std::vector<std::string>& args) {
  std::string line = exec_argument(program.string());
  for (const std::string& arg : args) line += " " + exec_argument(arg);
  return string_value(line);
}

Result<fs::path> xdg_autostart_dir() {
  // Relative values are invalid by the base-directory rules and are ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return fs::path(config) / "autostart";
  const char* home = std::getenv("HOME");
  std::string home_dir = home && home[0] == '/' ? home : "";
  if (home_dir.empty()) {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') home_dir = pw->pw_dir;
  }
  if (home_dir.empty()) return err("no home folder for the autostart entry");
  return fs::path(home_dir) / ".config" / "autostart";
}

Result<fs::path> current_executable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return err("cannot resolve the program's path: " + ec.message());
  return exe;
}

XdgAutostartStore::XdgAutostartStore(XdgAutostartOptions options) : options_(std::move(options)) {}

fs::path XdgAutostartStore::entry_path() const { return options_.autostart_dir / (options_.identifier + ".desktop"); }

std::string XdgAutostartStore::entry_text() const {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + string_value(options_.name) + "\n"
         "Exec=" + desktop_exec_line(options_.executable, options_.args) + "\n";
}

Result<void> XdgAutostartStore::enable() {
  if (auto made = create_dirs(options_.autostart_dir); !made) return made;
  return replace_file(entry_path(), entry_text());
}

Result<void> XdgAutostartStore::disable() {
  fs::path path = entry_path();
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return err(errno_text("cannot delete", path, errno));
  return {};
}

Result<bool> XdgAutostartStore::is_enabled() {
  fs::path path = entry_path();
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
  if (errno == ENOENT) return false;
  return err(errno_text("cannot check", path, errno));
}

}  // namespace fw
