#include "files.h"
#include "fw/protected_file.h"

namespace fw {

Result<void> create_protected_dir(const std::filesystem::path& dir) {
  if (dir.empty()) return err("no folder given");
  // A folder someone else controls could hand us a session of theirs: it is
  // refused, never repaired. The files in it are 0600 regardless.
  return files::create_private_dir(dir);
}

Result<void> write_protected_file(const std::filesystem::path& path, std::string_view content) {
  return files::replace_file(path, content, 0600);
}

Result<std::string> read_protected_file(const std::filesystem::path& path) { return files::read_file(path); }

}  // namespace fw
