/*
 * Creates folders and files through the protected-file functions inside a fresh temporary folder
 * and checks the permission bits, contents and error texts they leave. New folders must end up as
 * 0700 and files as 0600. Existing folders are accepted only under conditions, and a refusal must
 * leave them untouched.
 */
#include "fw/protected_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fw {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and removes it with all its content afterwards.
class ProtectedFile : public ::testing::Test {
 protected:
  ProtectedFile() {
    // mkdtemp() writes the final name over the X's, so it needs a buffer of its own that may be
    // changed.
    std::string pattern = (fs::temp_directory_path() / "qm-protected-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  ~ProtectedFile() override { fs::remove_all(dir_); }

  static unsigned mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Drops the file type but keeps setuid, setgid and sticky, so a stray special bit would fail
    // the comparison.
    return st.st_mode & 07777;
  }

  fs::path dir_;
};

TEST_F(ProtectedFile, WriteReplacesWholeAndReadsBack) {
  fs::path folder = dir_ / "a" / "b";
  ASSERT_TRUE(create_protected_dir(folder).ok());
  // The parent made on the way is as closed as the folder asked for.
  EXPECT_EQ(mode_of(dir_ / "a"), 0700u);
  EXPECT_EQ(mode_of(folder), 0700u);
  fs::path file = folder / "f.json";
  // 10000 bytes first, then 5: if the old content were only overwritten in place, its tail would
  // follow "short".
  ASSERT_TRUE(write_protected_file(file, std::string(10000, 'x')).ok());
  ASSERT_TRUE(write_protected_file(file, "short").ok());
  EXPECT_EQ(mode_of(file), 0600u);
  auto read = read_protected_file(file);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), "short");
  // One entry means that no temporary file is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(ProtectedFile, FailuresNameThePath) {
  fs::path missing = dir_ / "missing" / "f.json";
  auto write = write_protected_file(missing, "x");
  ASSERT_FALSE(write.ok());
  // Writing names the folder that is missing; reading, below, names the full file path.
  EXPECT_NE(write.error().find((dir_ / "missing").string()), std::string::npos) << write.error();
  auto read = read_protected_file(missing);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().find(missing.string()), std::string::npos) << read.error();

  // A plain file in the folder's place, one in its parent's place, and an empty path must all
  // fail.
  std::ofstream(dir_ / "plain") << "a file";
  EXPECT_FALSE(create_protected_dir(dir_ / "plain").ok());
  EXPECT_FALSE(create_protected_dir(dir_ / "plain" / "below").ok());
  EXPECT_FALSE(create_protected_dir(fs::path()).ok());
}

// A folder that someone else controls, or could have filled, is refused
// rather than repaired; one of ours that others can only read is narrowed.
TEST_F(ProtectedFile, AnExistingFolderMustBeOursAndClosedToWriters) {
  const fs::path dir = dir_ / "app";
  const fs::path target = dir_ / "elsewhere";
  fs::create_directory(target);
  // The target is an ordinary folder of the same user; being reached through a link is enough for
  // the refusal.
  fs::create_directory_symlink(target, dir);
  auto linked = create_protected_dir(dir);
  ASSERT_FALSE(linked.ok());
  EXPECT_EQ(linked.error(), "refusing the folder " + dir.string() + ": it is a link");
  fs::remove(dir);

  fs::create_directory(dir);
  // Write access for the group alone (0770) or for others alone (0702) is each enough.
  for (unsigned mode : {0770u, 0702u, 0777u}) {
    ::chmod(dir.c_str(), mode);
    auto writable = create_protected_dir(dir);
    ASSERT_FALSE(writable.ok()) << std::oct << mode;
    EXPECT_EQ(writable.error(), "refusing the folder " + dir.string() + ": other users can write to it");
    EXPECT_EQ(mode_of(dir), mode) << "left as it was";
  }
  ::chmod(dir.c_str(), 0755);
  ASSERT_TRUE(create_protected_dir(dir).ok());
  EXPECT_EQ(mode_of(dir), 0700u);

  // Only root can give a folder away, so this part is passed over for other users. The mode is
  // 0700 by now, which leaves the owner as the only reason to refuse.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    auto foreign = create_protected_dir(dir);
    ASSERT_FALSE(foreign.ok());
    EXPECT_EQ(foreign.error(), "refusing the folder " + dir.string() + ": it belongs to another user");
  }
}

}  // namespace
}  // namespace fw
