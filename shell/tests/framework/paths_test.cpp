/*
 * Sets the two environment variables behind the data folder row by row and compares the folder, or
 * the error text, that both lookups answer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "headless_app.h"
#include "scoped_env.h"

namespace fw {
namespace {

using fw::test::ScopedEnv;

TEST(AppDataDir, IsTheDataHomeJoinedWithTheIdentifier) {
  struct Case {
    std::optional<std::string> xdg_data_home;
    std::optional<std::string> home;
    std::string expected;  // the folder, or the error text
  };
  // An empty or relative XDG_DATA_HOME counts as unset, so HOME with .local/share takes over.
  const std::vector<Case> cases = {
      {"/data", "/home/ada", "/data/com.quillmere.app"},
      {std::nullopt, "/home/ada", "/home/ada/.local/share/com.quillmere.app"},
      {"", "/home/ada", "/home/ada/.local/share/com.quillmere.app"},
      {"relative/dir", "/home/ada", "/home/ada/.local/share/com.quillmere.app"},
      {std::nullopt, std::nullopt, "no data folder: neither XDG_DATA_HOME nor HOME is set"},
  };
  // Built once, before the variables change, so the rows pass only if each lookup reads the
  // environment afresh.
  auto app = test::build_headless_app();
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
    ScopedEnv home("HOME", c.home);
    for (const auto& dir : {app.handle().app_data_dir(), app.handle().app_local_data_dir()}) {
      // Folder and error share one text column.
      EXPECT_EQ(dir.ok() ? dir.value().string() : dir.error(), c.expected)
          << c.xdg_data_home.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
  }
}

}  // namespace
}  // namespace fw
