// The Linux start-at-login entry: an XDG autostart desktop entry.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "files.h"
#include "fw/autostart.h"

namespace fw {

namespace {

namespace fs = std::filesystem;

// Characters that make an Exec argument need quotes.
bool needs_quotes(std::string_view arg) {
  // An empty argument would vanish from the line without quotes.
  if (arg.empty()) return true;
  return arg.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string_view::npos;
}

// Quotes one argument for an Exec line. Inside the quotes these four characters still have a
// meaning, so each gets a backslash: a$b becomes "a\$b" with its quotes.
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
  // Doubling applies with or without quotes, so 50% becomes 50%%.
  for (char c : out) {
    doubled += c;
    if (c == '%') doubled += '%';
  }
  return doubled;
}

// Escapes a desktop-entry string value (applied after the Exec quoting).
std::string string_value(std::string_view text) {
  // The format is line based, so a raw line break in a value would end it and start another line
  // of the entry.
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

}  // namespace

// The order of the two layers matters, because a reader undoes the string escapes first and the
// quoting second. One backslash in an argument becomes two by quoting and four in the file.
std::string desktop_exec_line(const fs::path& program, const std::vector<std::string>& args) {
  std::string line = exec_argument(program.string());
  for (const std::string& arg : args) line += " " + exec_argument(arg);
  return string_value(line);
}

// Prefers XDG_CONFIG_HOME, then HOME, then the home folder in the user database. It only computes
// the path; the folder need not exist yet.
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
  // The kernel's link names the running program itself, independent of how it was started or of
  // the working directory.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return err("cannot resolve the program's path: " + ec.message());
  return exe;
}

XdgAutostartStore::XdgAutostartStore(XdgAutostartOptions options) : options_(std::move(options)) {}

// The identifier alone names the file, so enabling again replaces the same entry.
fs::path XdgAutostartStore::entry_path() const { return options_.autostart_dir / (options_.identifier + ".desktop"); }

// The name needs just the string escapes; the Exec line arrives with its own already applied.
std::string XdgAutostartStore::entry_text() const {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + string_value(options_.name) + "\n"
         "Exec=" + desktop_exec_line(options_.executable, options_.args) + "\n";
}

Result<void> XdgAutostartStore::enable() {
  if (auto made = files::create_dirs(options_.autostart_dir, 0700); !made) return made;
  // Renamed into place, so a session manager never reads half an entry.
  return files::replace_file(entry_path(), entry_text(), 0644);
}

Result<void> XdgAutostartStore::disable() {
  fs::path path = entry_path();
  // An entry that is already gone counts as success, so disabling twice is harmless.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return err(files::errno_text("cannot delete", path, errno));
  return {};
}

Result<bool> XdgAutostartStore::is_enabled() {
  fs::path path = entry_path();
  struct stat st {};
  // `stat` follows links, so a link to a regular file counts as enabled, while a folder under that
  // name does not.
  if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
  if (errno == ENOENT) return false;
  // Other failures, such as a folder that cannot be searched, are reported instead of being taken
  // for "off".
  return err(files::errno_text("cannot check", path, errno));
}

}  // namespace fw
