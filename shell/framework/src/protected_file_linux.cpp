#include <sys/stat.h>
#include <unistd.h>

#include "files.h"
#include "fw/protected_file.h"

namespace fw {

Result<void> create_protected_dir(const std::filesystem::path& dir) {
  if (dir.empty()) return err("no folder given");
  if (auto made = files::create_dirs(dir, 0700); !made) return made;
  // The folder may have been made earlier by someone less careful; when it is
  // ours, keep it private. The files in it are 0600 regardless.
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0 && (st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) {
    ::chmod(dir.c_str(), 0700);
  }
  return {};
}

Result<void> write_protected_file(const std::filesystem::path& path, std::string_view content) {
  return files::replace_file(path, content, 0600);
}

Result<std::string> read_protected_file(const std::filesystem::path& path) { return files::read_file(path); }

}  // namespace fw
