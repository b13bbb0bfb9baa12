/*
 * Checks how sign-in credentials are kept in a JSON file private to its owner, and how the
 * start-at-login setting is switched. Encoding and decoding are tested on text alone; the file
 * tests then use a temporary folder, where session_file_path creates the folders and gives the
 * path that save_session and load_session take. Storage failures show up as a missing path, no
 * session or no file rather than as an exception. The last tests capture the log to check the
 * warnings and to make sure the token stays out of it.
 */
#include "session.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fw/autostart.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X in place with a unique name, so it needs a writable string, and
    // it creates the folder as well.
    std::string pattern = (fs::temp_directory_path() / "qm-session-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

unsigned mode_of(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // Drops the file type bits but keeps setuid, setgid and sticky, so a comparison with 0700 also
  // fails if one of those is set.
  return st.st_mode & 07777;
}

std::string read_text(const fs::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_text(const fs::path& path, const std::string& text) {
  // Replaces any old content. The temporary stream closes at the end of the statement, so the text
  // is in the file before the next line of a test runs.
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  // The order of a directory listing is unspecified; sort the names before comparing more than
  // one.
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

struct ReadCase {
  const char* name;
  std::string text;
  // Empty when the text must be rejected as a whole.
  std::optional<SessionCreds> expected;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the bytes of the
// struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class DecodeSession : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DecodeSession, ReadsOnlyAWellFormedObject) {
  EXPECT_EQ(decode_session(GetParam().text), GetParam().expected);
}

const SessionCreds kCreds{"https://api.example.test", "tok-123"};

// Member order, unknown members and outer white space do not matter. A missing, repeated or
// non-string member rejects the text, and so does anything after the object. The NUL case joins
// its parts as std::string, because a plain literal would be cut at the NUL and the trailing "x"
// would never be tested.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeSession,
    ::testing::Values(
        ReadCase{"as_written", R"({"base_url":"https://api.example.test","token":"tok-123"})", kCreds},
        ReadCase{"order_free_extra_member_ignored",
                 R"({"token":"tok-123","version":2,"extra":{"a":[null]},"base_url":"https://api.example.test"})",
                 kCreds},
        ReadCase{"white_space_around", "\n  {\"base_url\": \"https://api.example.test\", \"token\": \"tok-123\"}\n\n",
                 kCreds},
        ReadCase{"escaped_text", R"({"base_url":"https://a\/b","token":"t\"\\\u00e9"})",
                 SessionCreds{"https://a/b", "t\"\\\u00e9"}},
        ReadCase{"no_token", R"({"base_url":"https://api.example.test"})", std::nullopt},
        ReadCase{"no_base_url", R"({"token":"tok-123"})", std::nullopt},
        ReadCase{"token_null", R"({"base_url":"https://api.example.test","token":null})", std::nullopt},
        ReadCase{"token_a_number", R"({"base_url":"https://api.example.test","token":5})", std::nullopt},
        ReadCase{"token_twice", R"({"base_url":"b","token":"t","token":"t"})", std::nullopt},
        ReadCase{"text_after_the_object", R"({"base_url":"b","token":"t"}x)", std::nullopt},
        ReadCase{"second_object", R"({"base_url":"b","token":"t"}{})", std::nullopt},
        ReadCase{"text_after_a_nul", std::string(R"({"base_url":"b","token":"t"})") + '\0' + "x", std::nullopt},
        ReadCase{"not_an_object", R"(["b","t"])", std::nullopt},
        ReadCase{"not_utf8", "{\"base_url\":\"b\",\"token\":\"\xFF\"}", std::nullopt},
        ReadCase{"byte_order_mark", "\xEF\xBB\xBF{\"base_url\":\"b\",\"token\":\"t\"}", std::nullopt},
        ReadCase{"empty", "", std::nullopt}));

TEST(EncodeSession, WritesCompactBaseUrlThenToken) {
  EXPECT_EQ(encode_session(kCreds), R"({"base_url":"https://api.example.test","token":"tok-123"})");
  // The expected text is a raw string: the quote, the backslash and the newline each appear as a
  // two-character escape.
  EXPECT_EQ(encode_session({"u", "a\"b\\\n"}), R"({"base_url":"u","token":"a\"b\\\n"})");
}

class SessionFile : public ::testing::Test {
 protected:
  // Must stay above app_dir_, whose initialiser uses it.
  TempDir temp_;
  // Neither "data" nor the folder below it exists when a test starts.
  fs::path app_dir_ = temp_.path() / "data" / "com.quillmere.app";
};

TEST_F(SessionFile, PathCreatesPrivateFolders) {
  auto path = session_file_path(app_dir_);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, app_dir_ / "ring-listener-session.json");
  EXPECT_EQ(mode_of(app_dir_), 0700u);
  // The parent was missing too, so it is created with the same owner-only mode.
  EXPECT_EQ(mode_of(app_dir_.parent_path()), 0700u);
}

TEST_F(SessionFile, PathNarrowsAnExistingOpenFolder) {
  // The folder is opened to 0755 next, so that the call has something to narrow.
  fs::create_directories(app_dir_);
  ::chmod(app_dir_.c_str(), 0755);
  ASSERT_TRUE(session_file_path(app_dir_));
  EXPECT_EQ(mode_of(app_dir_), 0700u);
}

TEST_F(SessionFile, NoPathWhenTheFolderCannotBeMade) {
  fs::create_directories(app_dir_.parent_path());
  // A plain file where the folder should be makes creating it fail, even for a user whom
  // permissions would not stop.
  write_text(app_dir_, "a file, not a folder");
  EXPECT_EQ(session_file_path(app_dir_), std::nullopt);
  EXPECT_EQ(session_file_path(fs::path()), std::nullopt);
}

TEST_F(SessionFile, SaveThenLoad) {
  auto path = session_file_path(app_dir_);
  ASSERT_TRUE(path);
  save_session(path, kCreds);
  // The file holds exactly the encoded text, with no newline at its end.
  EXPECT_EQ(read_text(*path), encode_session(kCreds));
  EXPECT_EQ(mode_of(*path), 0600u);
  EXPECT_EQ(load_session(path), kCreds);
  // The temporary file of the write is gone.
  EXPECT_EQ(names_in(app_dir_), std::vector<std::string>{"ring-listener-session.json"});
}

TEST_F(SessionFile, SaveReplacesAnOlderLongerFileAndItsMode) {
  auto path = session_file_path(app_dir_);
  ASSERT_TRUE(path);
  // 4128 bytes against the 28 of the new text: overwriting without truncating would leave the old
  // object at the end. The mode is widened as well, to show that the new file does not inherit it.
  write_text(*path, std::string(4096, ' ') + R"({"base_url":"old","token":"old"})");
  ::chmod(path->c_str(), 0644);
  save_session(path, SessionCreds{"u", "t"});
  EXPECT_EQ(read_text(*path), R"({"base_url":"u","token":"t"})");
  EXPECT_EQ(mode_of(*path), 0600u);
}

TEST_F(SessionFile, ClearingDeletesTheFile) {
  auto path = session_file_path(app_dir_);
  ASSERT_TRUE(path);
  save_session(path, kCreds);
  // Saving no credentials is how a session is cleared.
  save_session(path, std::nullopt);
  EXPECT_FALSE(fs::exists(*path));
  EXPECT_EQ(load_session(path), std::nullopt);
  save_session(path, std::nullopt);  // already gone: nothing to do
  EXPECT_FALSE(fs::exists(*path));
}

TEST_F(SessionFile, PlainFileWrittenByHandIsRead) {
  auto path = session_file_path(app_dir_);
  ASSERT_TRUE(path);
  write_text(*path, R"({"token":"tok-123","base_url":"https://api.example.test","note":1})");
  ::chmod(path->c_str(), 0644);
  // Loading does not insist on mode 0600 or on the member order that saving uses.
  EXPECT_EQ(load_session(path), kCreds);
}

TEST_F(SessionFile, BrokenOrMissingFileIsNoSession) {
  auto path = session_file_path(app_dir_);
  ASSERT_TRUE(path);
  EXPECT_EQ(load_session(path), std::nullopt);
  // Cut off inside the token, as an interrupted write would leave it.
  write_text(*path, R"({"base_url":"https://api.example.test","token":"tok-)");
  EXPECT_EQ(load_session(path), std::nullopt);
  fs::remove(*path);
  fs::create_directory(*path);  // unreadable as a file
  EXPECT_EQ(load_session(path), std::nullopt);
}

TEST_F(SessionFile, NoPathDoesNothing) {
  // An empty path is what session_file_path gives on failure, so its result can be passed on
  // unchecked.
  save_session(std::nullopt, kCreds);
  save_session(std::nullopt, std::nullopt);
  EXPECT_EQ(load_session(std::nullopt), std::nullopt);
}

TEST_F(SessionFile, WriteIntoAMissingFolderFailsQuietly) {
  fs::path path = temp_.path() / "gone" / "ring-listener-session.json";
  // save_session does not create folders; that is left to session_file_path.
  save_session(path, kCreds);
  EXPECT_FALSE(fs::exists(path.parent_path()));
}

// Records start-at-login calls; fails them with `error` when set.
class FakeAutostartStore : public fw::AutostartStore {
 public:
  fw::Result<void> enable() override { return answer("enable"); }
  fw::Result<void> disable() override { return answer("disable"); }
  // Not recorded in calls, so a query would go unnoticed by these tests.
  fw::Result<bool> is_enabled() override { return false; }

  std::vector<std::string> calls;
  std::string error;

 private:
  fw::Result<void> answer(std::string call) {
    // Noted before the error check, so failed calls are listed too.
    calls.push_back(std::move(call));
    if (!error.empty()) return fw::err(error);
    return {};
  }
};

// Sends every log line (the default logger and this module's) to a string.
class CapturedLog {
 public:
  // The old default logger is kept, to be put back at the end.
  CapturedLog() : previous_(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out_);
    // Level, logger name and message, without a time, so that tests can compare whole lines.
    sink->set_pattern("%l %n %v");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("", sink));
    // Registering a name that is already taken throws, so a logger left under this name has to go
    // first.
    spdlog::drop(kTarget);
    spdlog::register_logger(std::make_shared<spdlog::logger>(kTarget, sink));
  }
  ~CapturedLog() {
    // The sink writes into out_, which is about to be destroyed, so no registered logger may keep
    // using it.
    spdlog::drop(kTarget);
    spdlog::set_default_logger(previous_);
  }
  std::string text() const { return out_.str(); }

  static constexpr const char* kTarget = "quillmere_lib::commands::session";

 private:
  std::ostringstream out_;
  std::shared_ptr<spdlog::logger> previous_;
};

TEST(SetAutostart, CallsTheStoreAndLogsNothingOnSuccess) {
  CapturedLog log;
  FakeAutostartStore store;
  // set_autostart returns nothing to check; the store's calls and the log are the only evidence.
  set_autostart(store, true);
  set_autostart(store, false);
  EXPECT_EQ(store.calls, (std::vector<std::string>{"enable", "disable"}));
  EXPECT_EQ(log.text(), "");
}

TEST(SetAutostart, FailureIsAWarningNamingTheDirection) {
  CapturedLog log;
  FakeAutostartStore store;
  store.error = "cannot write /x: Permission denied";
  set_autostart(store, true);
  set_autostart(store, false);
  // Each failed call gives one warning, with "enable" or "disable" ahead of the store's own
  // message.
  EXPECT_EQ(log.text(),
            "warning quillmere_lib::commands::session autostart enable: cannot write /x: Permission denied\n"
            "warning quillmere_lib::commands::session autostart disable: cannot write /x: Permission denied\n");
}

TEST(SessionLogging, TokenNeverReachesTheLog) {
  CapturedLog log;
  TempDir temp;
  // Distinctive enough that finding it in the log could not be a coincidence.
  const std::string token = "secret-token-7f3a";
  auto path = session_file_path(temp.path() / "app");
  ASSERT_TRUE(path);
  save_session(path, SessionCreds{"https://api.example.test", token});
  EXPECT_TRUE(load_session(path));
  // The object breaks off right after the token. Parsers often quote the text near an error, so a
  // warning that passed such a message on would reveal it.
  write_text(*path, R"({"base_url":"b","token":")" + token + R"(",)");
  EXPECT_FALSE(load_session(path));
  // The folder does not exist, so this takes the failing write path with the token in hand.
  save_session(temp.path() / "missing" / "file", SessionCreds{"b", token});
  FakeAutostartStore store;
  store.error = "failed";
  set_autostart(store, true);
  // Covers everything logged by the successful, broken and failed steps above.
  EXPECT_EQ(log.text().find(token), std::string::npos) << log.text();
}

}  // namespace
}  // namespace quillmere
