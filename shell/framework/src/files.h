// File helpers shared by the framework's Linux stores.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "fw/result.h"

namespace fw::files {

// mkdir -p; folders it creates get `mode`. Fails unless `dir` ends up a folder.
Result<void> create_dirs(const std::filesystem::path& dir, mode_t mode);

// create_dirs with mode 0700, then `dir` itself must be a folder of this
// user that no one else can write to: a link, another user's folder or one
// open to writing by group or others is refused (someone else may already
// have put files there). One that others can only read or enter is
// narrowed to 0700.
Result<void> create_private_dir(const std::filesystem::path& dir);

// Writes `content` to a fresh file of `mode` beside `path`, flushes it to disk
// and renames it over `path`, so readers see the old or the new content,
// never a part. On failure `path` is left as it was and no temporary remains.
Result<void> replace_file(const std::filesystem::path& path, std::string_view content, mode_t mode);

// The whole content of `path`.
Result<std::string> read_file(const std::filesystem::path& path);

// "WHAT PATH: strerror(error)".
std::string errno_text(std::string_view what, const std::filesystem::path& path, int error);

}  // namespace fw::files
