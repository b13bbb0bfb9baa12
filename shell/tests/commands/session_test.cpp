/*
 * Checks the commands that store and clear the session and switch the listener and network flags,
 * by their effects on the state in memory, the session file, start at login, the main window and
 * the listener's notification. Cases where nothing changes count as much as the others, because
 * they must not wake the listener. Tests call woken() after a step, and it consumes the
 * notification, so each answer covers only the time since the one before.
 */
#include "commands/session.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "log_capture.h"
#include "shell_app.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::ShellApp;

// A file that cannot be opened reads as an empty string, so comparing with the expected content
// also fails when the file is missing.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

fs::file_time_type::rep mtime_ns(const fs::path& path) { return fs::last_write_time(path).time_since_epoch().count(); }

struct SessionFixture : testing::Test {
  ShellApp shell;
  // Declared after shell because its initializer uses it, and members are built in the order of
  // declaration. Subscribing here comes before a test's first command, so that command's change is
  // noticed.
  fw::watch::NotifyReceiver session_changed = shell.state->session_changed.subscribe();

  fw::InvokeReply set_session(const std::string& base_url, const std::string& token) {
    return shell.invoke("set_session", {{"baseUrl", base_url}, {"token", token}});
  }
  std::optional<SessionCreds> stored() { return shell.state->session.lock()->creds; }
  bool woken() {
    const bool changed = session_changed.has_changed();
    // Without this, a single change would be reported again by every later call.
    session_changed.mark_seen();
    return changed;
  }
  // The main window can be resized only in its expanded form, so this flag tells the two forms
  // apart.
  bool main_expanded() { return shell.window("main")->state().resizable; }
};

using SetSession = SessionFixture;

TEST_F(SetSession, StoresWritesWakesTheListenerAndExpands) {
  auto reply = set_session("https://api.example", "tok\"1");

  ASSERT_TRUE(reply.ok()) << reply.error();
  EXPECT_EQ(reply.value(), fw::Json(nullptr));
  EXPECT_EQ(stored(), (SessionCreds{"https://api.example", "tok\"1"}));
  EXPECT_EQ(read_text(shell.session_file()), R"({"base_url":"https://api.example","token":"tok\"1"})");
  struct stat st {};
  ASSERT_EQ(::stat(shell.session_file().c_str(), &st), 0);
  // The mask leaves only the permission bits. 0600 lets the owner read and write and nobody else,
  // as the file holds the token in plain text.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(woken());
  EXPECT_EQ(shell.autostart->calls, std::vector<std::string>{"enable"});
  EXPECT_TRUE(main_expanded());
  EXPECT_EQ(shell.window("main")->state().size, (fw::LogicalSize{1280, 832}));
}

TEST_F(SetSession, TheSameValuesTwiceTouchNeitherFileNorListener) {
  ASSERT_TRUE(set_session("https://api.example", "tok").ok());
  ASSERT_TRUE(woken());
  const auto written_at = mtime_ns(shell.session_file());
  // Any rewrite would now be visible: the file's content and time differ.
  { std::ofstream(shell.session_file(), std::ios::binary) << "marker"; }
  // Overwriting the file has moved its time. The time of the first write is put back, so the check
  // below has a known value to compare with.
  fs::last_write_time(shell.session_file(), fs::file_time_type(fs::file_time_type::duration(written_at)));
  // The user resized the expanded window meanwhile.
  shell.window("main")->with_state([](fw::headless::WindowState& s) { s.size = {1000, 700}; });

  ASSERT_TRUE(set_session("https://api.example", "tok").ok());

  EXPECT_EQ(read_text(shell.session_file()), "marker");
  EXPECT_EQ(mtime_ns(shell.session_file()), written_at);
  EXPECT_FALSE(woken());
  // Start at login is enabled on every call, even with unchanged values. Only the file and the
  // notification are skipped.
  EXPECT_EQ(shell.autostart->calls, (std::vector<std::string>{"enable", "enable"}));
  EXPECT_TRUE(main_expanded());
  // Expanding a window that is already expanded leaves its size alone: it stays 1000 by 700 and
  // does not jump back to 1280 by 832.
  EXPECT_EQ(shell.window("main")->state().size, (fw::LogicalSize{1000, 700}));
}

// The address stays the same here; a different token alone is enough to rewrite the file and wake
// the listener.
TEST_F(SetSession, ANewTokenReplacesTheSession) {
  ASSERT_TRUE(set_session("https://api.example", "old").ok());
  ASSERT_TRUE(woken());
  ASSERT_TRUE(set_session("https://api.example", "new").ok());
  EXPECT_TRUE(woken());
  EXPECT_EQ(stored(), (SessionCreds{"https://api.example", "new"}));
  EXPECT_EQ(read_text(shell.session_file()), R"({"base_url":"https://api.example","token":"new"})");
}

TEST_F(SetSession, AStartAtLoginFailureIsLoggedAndTheSessionStands) {
  // Makes the enable call fail with this text, which then has to turn up in the log line.
  shell.autostart->failure = "read-only folder";
  LogCapture log("quillmere_lib::commands::session");

  ASSERT_TRUE(set_session("https://api.example", "tok").ok());

  EXPECT_EQ(log.lines(), std::vector<std::string>{"warning autostart enable: read-only folder"});
  EXPECT_TRUE(stored());
  EXPECT_TRUE(fs::exists(shell.session_file()));
  EXPECT_TRUE(main_expanded());
}

TEST_F(SetSession, AnUnwritableFolderKeepsTheSessionInMemory) {
  // A plain file where the application's folder belongs.
  { std::ofstream(shell.data_home.path() / "com.quillmere.app") << "in the way"; }
  // The folder cannot be created where a file has its name, so nothing can be saved. The reply is
  // ok all the same, and the listener is woken to use the session from memory.
  ASSERT_TRUE(set_session("https://api.example", "tok").ok());
  EXPECT_EQ(stored(), (SessionCreds{"https://api.example", "tok"}));
  EXPECT_TRUE(woken());
}

// A data folder others can write to may hold a session someone planted:
// it is neither read nor written, and the log says why.
TEST_F(SetSession, AFolderOthersCanWriteToIsNotUsed) {
  const fs::path dir = shell.data_home.path() / "com.quillmere.app";
  // The umask narrows the mode of a new folder, so write access for others has to be set
  // separately afterwards.
  fs::create_directory(dir);
  ::chmod(dir.c_str(), 0777);
  const std::string planted = R"({"base_url":"https://attacker.example","token":"theirs"})";
  { std::ofstream(dir / "ring-listener-session.json") << planted; }
  LogCapture log("quillmere_lib::commands::session");

  EXPECT_EQ(restore_session(shell.handle()), std::nullopt);
  ASSERT_TRUE(set_session("https://api.example", "tok").ok());

  EXPECT_EQ(stored(), (SessionCreds{"https://api.example", "tok"}));
  // The old content is still there after set_session, which shows that nothing was written over
  // it.
  EXPECT_EQ(read_text(shell.session_file()), planted);
  const std::string line = "warning session folder not used (refusing the folder " + dir.string() +
                           ": other users can write to it); the session is kept in memory only";
  // The line appears twice because both calls check the folder: once for restore_session and once
  // for set_session.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{line, line}));
}

using ClearSession = SessionFixture;

// Undoes each effect of set_session: memory and file are emptied, start at login goes off and the
// window returns to 420 by 560. The listener is woken so that it notices the session has gone.
TEST_F(ClearSession, DeletesTheFileWakesTheListenerAndCompacts) {
  ASSERT_TRUE(set_session("https://api.example", "tok").ok());
  ASSERT_TRUE(woken());

  auto reply = shell.invoke("clear_session");

  ASSERT_TRUE(reply.ok());
  EXPECT_EQ(reply.value(), fw::Json(nullptr));
  EXPECT_EQ(stored(), std::nullopt);
  EXPECT_FALSE(fs::exists(shell.session_file()));
  EXPECT_TRUE(woken());
  EXPECT_EQ(shell.autostart->calls, (std::vector<std::string>{"enable", "disable"}));
  EXPECT_FALSE(main_expanded());
  EXPECT_EQ(shell.window("main")->state().size, (fw::LogicalSize{420, 560}));
  // A later start finds no session.
  EXPECT_EQ(restore_session(shell.handle()), std::nullopt);
}

// The file is deleted only if a session is held in memory. Here there is none, so a file found at
// that path stays, and the listener is not woken since nothing changed for it.
TEST_F(ClearSession, WithNoSessionStoredOnlyDisablesStartAtLogin) {
  fs::create_directories(shell.session_file().parent_path());
  { std::ofstream(shell.session_file()) << "left by someone else"; }

  ASSERT_TRUE(shell.invoke("clear_session").ok());

  EXPECT_TRUE(fs::exists(shell.session_file()));
  EXPECT_FALSE(woken());
  EXPECT_EQ(shell.autostart->calls, std::vector<std::string>{"disable"});
  EXPECT_FALSE(main_expanded());
}

// The listener starts out disabled, so the first false changes nothing. The steps then cover
// turning on, repeating that, and turning off.
TEST_F(SessionFixture, SetRingListenerWakesOnlyOnAChange) {
  struct Step {
    bool enabled;
    bool wakes;
  } steps[] = {{false, false}, {true, true}, {true, false}, {false, true}};
  for (const Step& step : steps) {
    ASSERT_TRUE(shell.invoke("set_ring_listener", {{"enabled", step.enabled}}).ok());
    EXPECT_EQ(shell.state->session.lock()->listener_enabled, step.enabled);
    EXPECT_EQ(woken(), step.wakes) << step.enabled;
  }
}

// The network counts as online from the start, so the first true wakes nobody, unlike the first
// false.
TEST_F(SessionFixture, SetNetworkOnlineWakesOnlyOnAChange) {
  auto online = shell.state->network_online.subscribe();
  struct Step {
    bool online;
    bool wakes;
  } steps[] = {{true, false}, {false, true}, {false, false}, {true, true}};
  for (const Step& step : steps) {
    auto reply = shell.invoke("set_network_online", {{"online", step.online}});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.value(), fw::Json(nullptr));
    EXPECT_EQ(shell.state->network_online.get(), step.online);
    EXPECT_EQ(online.has_changed(), step.wakes) << step.online;
    // Marks the step's change as seen. Otherwise the change to false would still be pending when
    // false is sent again, and that step would seem to wake.
    online.mark_seen();
  }
  EXPECT_FALSE(woken());  // the session notification is not involved
}

}  // namespace
}  // namespace quillmere
