// Files only the same user can read. On Linux the folder is mode 0700 and the
// file mode 0600; a Windows build encrypts the content with the per-user data
// protection instead.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "fw/result.h"

namespace fw {

// Creates `dir` with any missing parents, each new folder private to the
// user. An existing `dir` must be a folder (not a link) of this user that
// no one else can write to, else it is refused with the reason; one that
// others can only read or enter is narrowed to 0700.
Result<void> create_protected_dir(const std::filesystem::path& dir);

// Replaces the file's content as a whole: readers see the old content or the
// new one, never a part, also after a crash.
Result<void> write_protected_file(const std::filesystem::path& path, std::string_view content);

// The file's content with the protection removed. A file holding its content
// unprotected is read as it is.
Result<std::string> read_protected_file(const std::filesystem::path& path);

}  // namespace fw
