#pragma once

// Private data, cache and config folders for a display test, so the web view
// writes nothing into the real home and one test finds nothing another left.
// Every folder made is removed when the test program ends.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace display_test {

class MadeFolders {
 public:
  MadeFolders() = default;
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;
  ~MadeFolders() {
    for (const auto& folder : folders_) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }
  void add(std::string folder) { folders_.push_back(std::move(folder)); }

 private:
  std::vector<std::string> folders_;
};

// Points the XDG data, cache and config folders below `root`.
inline void use_folders_under(const std::filesystem::path& root) {
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    setenv(name, (root / name).c_str(), 1);
  }
}

// Points the XDG folders at a fresh folder under /tmp.
inline void use_private_folders() {
  static MadeFolders made;
  char folder[] = "/tmp/qm-display-XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("could not make a private folder under /tmp");
  made.add(folder);
  use_folders_under(folder);
}

}  // namespace display_test
