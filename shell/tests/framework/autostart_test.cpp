/*
 * Checks the XDG start-at-login support: how an Exec line is quoted, how a store writes and
 * deletes its desktop entry, and which folder the environment selects. The quoting cases come from
 * a table and touch no files. The store tests share a fixture that gives each test a fresh
 * temporary folder, so the user's own autostart folder stays out of it. The last test joins the
 * parts: it points XDG_CONFIG_HOME at a temporary folder, enables through the plugin and looks for
 * the running executable's quoted path in the entry.
 */
#include "fw/autostart.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fw {
namespace {

namespace fs = std::filesystem;

// Owns one folder on disk for as long as the object lives; the destructor deletes it with
// everything inside.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and not a
    // string literal.
    std::string pattern = (fs::temp_directory_path() / "qm-autostart-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Reads the bytes unchanged. A file that can't be opened gives an empty string, so a missing entry
// shows up as a failed comparison.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// program and args are the raw, unescaped values; expected is the full text that follows "Exec=".
struct ExecCase {
  const char* name;
  std::string program;
  std::vector<std::string> args;
  std::string expected;
};

void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

class DesktopExecLine : public ::testing::TestWithParam<ExecCase> {};

// The two escaping passes show in the "dollar" case: /opt/a$b/q is first quoted as "/opt/a\$b/q",
// then the string escapes double the backslash, giving "/opt/a\\$b/q". In "tab_and_newline" the
// input holds real control characters, while the raw string expects the two-character forms \t and
// \n.
TEST_P(DesktopExecLine, QuotesWhatTheDesktopEntryRulesReserve) {
  EXPECT_EQ(desktop_exec_line(GetParam().program, GetParam().args), GetParam().expected);
}

// Expected lines follow the desktop entry rules: reserved characters need the
// argument in double quotes with " ` $ \ backslash-escaped, "%" is doubled,
// and the whole value then gets the string escapes (so one literal backslash
// in a quoted argument is written as four).
INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopExecLine,
    ::testing::Values(
        ExecCase{"plain", "/usr/bin/quillmere", {"--autostart"}, "/usr/bin/quillmere --autostart"},
        ExecCase{"spaces", "/opt/My Apps/quillmere", {"--autostart"}, R"("/opt/My Apps/quillmere" --autostart)"},
        ExecCase{"dollar", "/opt/a$b/q", {"--autostart"}, R"("/opt/a\\$b/q" --autostart)"},
        ExecCase{"backslash", "/opt/a\\b/q", {"--autostart"}, R"("/opt/a\\\\b/q" --autostart)"},
        ExecCase{"quotation_mark", "/opt/say \"hi\"/q", {}, R"("/opt/say \\"hi\\"/q")"},
        ExecCase{"backtick_and_single_quote", "/opt/it's`x`/q", {}, R"("/opt/it's\\`x\\`/q")"},
        ExecCase{"percent", "/opt/100%/q", {"--autostart"}, "/opt/100%%/q --autostart"},
        ExecCase{"percent_in_quotes", "/opt/50% off/q", {}, R"("/opt/50%% off/q")"},
        ExecCase{"tab_and_newline", "/opt/a\tb\nc/q", {}, R"("/opt/a\tb\nc/q")"},
        ExecCase{"other_reserved", "/opt/(x)&y;z|<w>~#*?/q", {}, R"("/opt/(x)&y;z|<w>~#*?/q")"},
        ExecCase{"non_ascii_needs_no_quotes", "/home/zo\u00eb/quillmere", {"--autostart"},
                 "/home/zo\u00eb/quillmere --autostart"},
        ExecCase{"arguments_quoted_too", "/q", {"--name=a b", ""}, R"(/q "--name=a b" "")"}));

class XdgStore : public ::testing::Test {
 protected:
  // Each call builds a new store on the same folder and id, so stores made for different programs
  // still share one entry file.
  XdgAutostartStore store(fs::path exe = "/opt/My Apps/quillmere") const {
    return XdgAutostartStore(
        XdgAutostartOptions{dir_, std::move(exe), "com.quillmere.app", "Quillmere", {"--autostart"}});
  }

  // Members are initialised in declaration order, and dir_ and entry_ are computed from temp_, so
  // this order has to stay.
  TempDir temp_;
  fs::path dir_ = temp_.path() / "config" / "autostart";
  fs::path entry_ = dir_ / "com.quillmere.app.desktop";
};

// Neither "config" nor "autostart" exists at the start, so enable has to create both levels.
TEST_F(XdgStore, EnableWritesTheEntryAndMakesTheFolder) {
  auto s = store();
  EXPECT_EQ(s.entry_path(), entry_);
  ASSERT_TRUE(s.enable().ok());
  EXPECT_EQ(read_text(entry_),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Quillmere\n"
            "Exec=\"/opt/My Apps/quillmere\" --autostart\n");
  auto enabled = s.is_enabled();
  ASSERT_TRUE(enabled.ok());
  EXPECT_TRUE(enabled.value());
}

TEST_F(XdgStore, EnableTwiceLeavesOneEntry) {
  auto s = store();
  ASSERT_TRUE(s.enable().ok());
  ASSERT_TRUE(s.enable().ok());
  // Listing the whole folder also catches a leftover temporary file or a second entry under
  // another name, which reading entry_ alone would miss.
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path());
  EXPECT_EQ(files, std::vector<fs::path>{entry_});
  EXPECT_EQ(read_text(entry_), s.entry_text());
}

// The file is named after the id, not the program, so enabling from a new location replaces the
// old path.
TEST_F(XdgStore, EnableRewritesAnEntryForAnotherPath) {
  ASSERT_TRUE(store("/old/quillmere").enable().ok());
  ASSERT_TRUE(store("/new/quillmere").enable().ok());
  EXPECT_NE(read_text(entry_).find("Exec=/new/quillmere --autostart\n"), std::string::npos);
}

TEST_F(XdgStore, DisableDeletesAndAbsentIsAlreadyDisabled) {
  auto s = store();
  EXPECT_TRUE(s.disable().ok());  // neither folder nor entry exists yet
  ASSERT_TRUE(s.enable().ok());
  ASSERT_TRUE(s.disable().ok());
  EXPECT_FALSE(fs::exists(entry_));
  EXPECT_TRUE(s.disable().ok());
  auto enabled = s.is_enabled();
  ASSERT_TRUE(enabled.ok());
  EXPECT_FALSE(enabled.value());
}

TEST_F(XdgStore, FailuresComeBackAsErrorTexts) {
  fs::create_directories(dir_.parent_path());
  // A regular file now sits where the folder should be, so the folder can't be made. The unnamed
  // stream closes at the end of this statement.
  std::ofstream(dir_) << "not a folder";
  auto enable = store().enable();
  ASSERT_FALSE(enable.ok());
  EXPECT_NE(enable.error().find(dir_.string()), std::string::npos) << enable.error();

  fs::remove(dir_);
  // The child matters: an empty directory could still be removed like a file, a filled one can't.
  fs::create_directories(entry_ / "child");  // an entry that cannot be unlinked
  auto disable = store().disable();
  ASSERT_FALSE(disable.ok());
  EXPECT_NE(disable.error().find(entry_.string()), std::string::npos) << disable.error();
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable for the scope, which differs from setting it to an empty
  // string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  // Empty when the variable was not set before, in which case the destructor unsets it again.
  std::optional<std::string> old_;
};

TEST(XdgAutostartDir, HonoursConfigHomeAndIgnoresARelativeOne) {
  TempDir temp;
  ScopedEnv home("HOME", (temp.path() / "home").c_str());
  {
    ScopedEnv config("XDG_CONFIG_HOME", (temp.path() / "cfg").c_str());
    auto dir = xdg_autostart_dir();
    ASSERT_TRUE(dir.ok());
    EXPECT_EQ(dir.value(), temp.path() / "cfg" / "autostart");
  }
  // Relative, empty and unset values must all fall back to .config under HOME.
  for (const char* config_value : {"relative/cfg", "", static_cast<const char*>(nullptr)}) {
    ScopedEnv config("XDG_CONFIG_HOME", config_value);
    auto dir = xdg_autostart_dir();
    ASSERT_TRUE(dir.ok());
    EXPECT_EQ(dir.value(), temp.path() / "home" / ".config" / "autostart");
  }
}

TEST(MakeAutostartStore, RegistersThisProgramWithItsArguments) {
  TempDir temp;
  // Declared after temp, so the variable is restored before the folder it names is deleted.
  ScopedEnv config("XDG_CONFIG_HOME", temp.path().c_str());
  auto exe = current_executable();
  ASSERT_TRUE(exe.ok()) << exe.error();
  EXPECT_TRUE(exe.value().is_absolute());
  EXPECT_TRUE(fs::exists(exe.value()));

  AutostartPlugin plugin(make_autostart_store("com.quillmere.app", "Quillmere", {"--autostart"}));
  EXPECT_EQ(plugin.name(), "autostart");
  ASSERT_TRUE(plugin.store().enable().ok());
  std::string entry = read_text(temp.path() / "autostart" / "com.quillmere.app.desktop");
  // The leading newline ties the match to the start of a line. The expected value is computed
  // because the test binary's path differs between machines and may itself need quoting.
  EXPECT_NE(entry.find("\nExec=" + desktop_exec_line(exe.value(), {"--autostart"}) + "\n"), std::string::npos)
      << entry;
  ASSERT_TRUE(plugin.store().disable().ok());
}

}  // namespace
}  // namespace fw
