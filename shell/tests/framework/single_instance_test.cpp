/*
 * Plays several launches of one application inside the test process and checks that one becomes
 * the first instance while later ones hand over their arguments and folder through its socket and
 * exit. The launch helper builds an application with the plugin and records an exit instead of
 * performing it. Raw socket helpers stand in for peers that send broken messages, or none. The
 * remaining tests cover the message format and the choice of folder for the socket.
 */
#include "fw/single_instance.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "headless_app.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using test::build_headless_app;

using test::TempFolder;

// What the first instance's callback saw.
struct Received {
  // The callback runs on the application's main thread, which may not be the test's.
  std::mutex mutex;
  std::vector<HandOver> hand_overs;
  // Once false it stays false, so a single call off the main thread is enough to fail.
  bool all_on_main = true;

  // The callback keeps `this`, so a Received has to outlive the instance it is given to; the tests
  // declare it first for that reason.
  SecondInstanceCallback callback() {
    return [this](const AppHandle& app, const std::vector<std::string>& args, const std::string& cwd) {
      std::lock_guard lock(mutex);
      all_on_main = all_on_main && app.on_main_thread();
      hand_overs.push_back({args, cwd});
    };
  }
  // Answers a copy, so the caller can compare it without holding the lock.
  std::vector<HandOver> taken() {
    std::lock_guard lock(mutex);
    return hand_overs;
  }
};

// One launch. It lives on the heap because its exit hook keeps a pointer to it, which must stay
// valid when launch() returns.
struct Instance {
  std::shared_ptr<SingleInstancePlugin> plugin;
  std::optional<test::HeadlessApp> app;
  // Empty as long as the plugin has not asked for an exit; the first instance has to keep it so.
  std::optional<int> exit_code;
};

// Builds an application with the plugin, as `run` does; a later launch
// records its exit instead of ending the test.
std::unique_ptr<Instance> launch(const fs::path& folder, SecondInstanceCallback callback,
                                 std::vector<std::string> args = {"quillmere"},
                                 std::chrono::milliseconds read_wait = std::chrono::seconds(2)) {
  auto instance = std::make_unique<Instance>();
  SingleInstanceOptions options;
  options.folder = folder;
  // How long a connection may take to deliver its message; one test shortens it to see the
  // deadline pass.
  options.read_wait = read_wait;
  Instance* raw = instance.get();
  // Returns to the plugin, unlike a real exit, so the later launch still ends up as a complete
  // Instance that can be inspected.
  options.exit_process = [raw](int code) { raw->exit_code = code; };
  instance->plugin = std::make_shared<SingleInstancePlugin>(std::move(callback), options);
  instance->app.emplace(build_headless_app([&](AppBuilder& b) {
    b.plugin(instance->plugin);
    b.args(args);
  }));
  return instance;
}

// Connects as a later launch would and sends `bytes`; whether the running
// instance confirmed.
bool send_raw(const fs::path& socket_path, const std::string& bytes) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the array; the zeroed structure supplies the terminator.
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  bool confirmed = false;
  // MSG_NOSIGNAL keeps SIGPIPE from ending the test when the other side closes early, and shutting
  // down the write side marks the end of the message while the reply can still be read.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    char reply[8];
    pollfd waiting{fd, POLLIN, 0};
    // Waits up to 5 seconds. One byte or more is the receipt; a close without one makes recv()
    // answer 0, and that or silence counts as unconfirmed.
    confirmed = ::poll(&waiting, 1, 5000) == 1 && ::recv(fd, reply, sizeof reply, 0) > 0;
  }
  ::close(fd);
  return confirmed;
}

// A connection to the socket that sends nothing and stays open.
int connect_idle(const fs::path& socket_path) {
  // The caller has to close the descriptor.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  return fd;
}

// The folder a later launch is expected to report: the launches share this process and so its
// current folder.
std::string cwd() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer);
}

TEST(HandOverMessage, DecodesOnlyStrictWellFormedMessages) {
  struct Case {
    std::string text;
    std::optional<HandOver> expected;
  };
  const HandOver plain{{"quillmere", "--autostart"}, "/home/u"};
  // Key order, surrounding blanks and unknown keys are accepted. A repeated key is refused even
  // inside the ignored "extra", and so are wrong types, a missing key, text after the object and
  // bytes that are not UTF-8.
  const std::vector<Case> cases = {
      {R"({"args":["quillmere","--autostart"],"cwd":"/home/u"})", plain},
      {R"( {"cwd":"/home/u","extra":{"x":1},"args":["quillmere","--autostart"]} )", plain},
      {R"({"args":[],"cwd":""})", HandOver{{}, ""}},
      {R"({"args":["a"],"args":["b"],"cwd":"/"})", std::nullopt},
      {R"({"args":["a"],"cwd":"/","cwd":"/x"})", std::nullopt},
      {R"({"args":["a"],"cwd":"/","extra":{"k":1,"k":2}})", std::nullopt},
      {R"({"args":"a","cwd":"/"})", std::nullopt},
      {R"({"args":["a",1],"cwd":"/"})", std::nullopt},
      {R"({"args":["a",null],"cwd":"/"})", std::nullopt},
      {R"({"args":["a"],"cwd":null})", std::nullopt},
      {R"({"args":["a"]})", std::nullopt},
      {R"({"args":["a"],"cwd":"/"} x)", std::nullopt},
      {R"({"args":["a"],"cwd":"/"}{})", std::nullopt},
      {R"(["a"])", std::nullopt},
      {"{\"args\":[\"\xff\"],\"cwd\":\"/\"}", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_hand_over(c.text), c.expected) << c.text;
}

TEST(HandOverMessage, EncodesWhatDecodes) {
  // Quotes, blanks and letters outside ASCII have to survive the trip both ways.
  const HandOver message{{"quillmere", "a \"quoted\" arg", "ünï"}, "/tmp/some where"};
  EXPECT_EQ(decode_hand_over(encode_hand_over(message)), message);
  // An argument that is not UTF-8 still goes across, with U+FFFD for the byte.
  EXPECT_EQ(decode_hand_over(encode_hand_over({{"a\xff"}, "/"})), (HandOver{{"a\xEF\xBF\xBD"}, "/"}));
}

TEST(SingleInstance, ALaterLaunchHandsItsArgumentsAndFolderToTheFirstAndExitsZero) {
  TempFolder folder;
  Received first_received, second_received;
  auto first = launch(folder.path(), first_received.callback());
  // The lock must hold against a second launch in the same process too, as that is how the tests
  // start one.
  ASSERT_TRUE(first->plugin->is_first());
  EXPECT_FALSE(first->exit_code);
  // The socket is named after the application's identifier.
  EXPECT_EQ(first->plugin->socket_path(), folder.path() / "com.quillmere.app.sock");

  auto second = launch(folder.path(), second_received.callback(), {"quillmere", "--autostart"});
  EXPECT_FALSE(second->plugin->is_first());
  EXPECT_EQ(second->exit_code, 0);

  // The receipt came after the hand-over was queued for the main thread;
  // without a running loop the headless backend ran it on arrival.
  EXPECT_EQ(first_received.taken(), (std::vector<HandOver>{{{"quillmere", "--autostart"}, cwd()}}));
  EXPECT_TRUE(first_received.all_on_main);
  // The later launch hands over and never runs its own callback.
  EXPECT_TRUE(second_received.taken().empty());
}

TEST(SingleInstance, TheCallbackRunsOnTheRunningLoop) {
  TempFolder folder;
  Received received;
  auto first = launch(folder.path(), received.callback());
  // Runs the loop on a second thread, which leaves this one free to play the later launch.
  std::thread loop([&] { (void)first->app->app.run(); });
  while (!first->app->backend->loop_running()) std::this_thread::yield();

  // Started only after the loop is seen running, so the hand-over has to travel through the queue
  // instead of being run on arrival.
  auto second = launch(folder.path(), [](const AppHandle&, const std::vector<std::string>&, const std::string&) {});
  EXPECT_EQ(second->exit_code, 0);
  // Queued behind anything posted before; exit() is queued after it.
  first->app->handle().run_on_main_sync([] {});
  first->app->handle().exit(0);
  loop.join();
  // The callback was called once, and on the loop's thread rather than the one reading the socket.
  EXPECT_EQ(received.taken().size(), 1u);
  EXPECT_TRUE(received.all_on_main);
}

TEST(SingleInstance, TheLockDecidesNotALeftOverSocketFile) {
  TempFolder folder;
  // A crashed first instance leaves its socket file (here: some file).
  { std::ofstream(folder.path() / "com.quillmere.app.sock") << "stale"; }
  Received received;
  auto first = launch(folder.path(), received.callback());
  ASSERT_TRUE(first->plugin->is_first());
  auto second = launch(folder.path(), [](const AppHandle&, const std::vector<std::string>&, const std::string&) {});
  // Exit code 0 shows that the first instance replaced the stale file with a working socket.
  EXPECT_EQ(second->exit_code, 0);
  EXPECT_EQ(received.taken().size(), 1u);

  // Once the first one is gone the next launch is first.
  first.reset();
  // Same folder as before: destroying the first instance released the lock, so nothing is handed
  // over.
  auto next = launch(folder.path(), received.callback());
  EXPECT_TRUE(next->plugin->is_first());
  EXPECT_FALSE(next->exit_code);
}

TEST(SingleInstance, IgnoresMessagesThatAreTooLargeOrMalformed) {
  TempFolder folder;
  Received received;
  auto first = launch(folder.path(), received.callback());
  const fs::path socket = first->plugin->socket_path();

  // The argument alone fills the limit, so the JSON around it pushes the message over.
  const std::string huge = encode_hand_over({{std::string(kMaxHandOverBytes, 'a')}, "/"});
  EXPECT_FALSE(send_raw(socket, huge));
  EXPECT_FALSE(send_raw(socket, R"({"args":["a"],"args":["b"],"cwd":"/"})"));
  // Nothing is sent and the write side is closed, so the reader meets an empty message and not a
  // slow one.
  EXPECT_FALSE(send_raw(socket, ""));
  // A good message after three bad ones shows that the channel is still served; only this one
  // reaches the callback.
  EXPECT_TRUE(send_raw(socket, encode_hand_over({{"ok"}, "/"})));
  EXPECT_EQ(received.taken(), (std::vector<HandOver>{{{"ok"}, "/"}}));
}

// Idle connections (a stuck or hostile process of this user) are read beside
// the later launch, not before it: its hand-over is confirmed at once.
TEST(SingleInstance, IdleConnectionsDoNotHoldUpALaterLaunch) {
  TempFolder folder;
  Received received;
  auto first = launch(folder.path(), received.callback());
  std::vector<int> idle;
  // Each may stay silent for the default 2 seconds. Read one after another, 20 of them would delay
  // the next launch by up to 40 seconds.
  for (int i = 0; i < 20; ++i) idle.push_back(connect_idle(first->plugin->socket_path()));

  auto second = launch(folder.path(), [](const AppHandle&, const std::vector<std::string>&, const std::string&) {},
                       {"quillmere", "--second"});
  EXPECT_EQ(second->exit_code, 0);
  EXPECT_EQ(received.taken(), (std::vector<HandOver>{{{"quillmere", "--second"}, cwd()}}));
  // Closed only now, so they stayed open during the whole hand-over.
  for (int fd : idle) ::close(fd);
}

// Each connection has its own deadline: one that never finishes its
// message is closed once its time is up, and the channel serves on.
TEST(SingleInstance, AConnectionPastItsDeadlineIsClosed) {
  TempFolder folder;
  Received received;
  // 100 milliseconds instead of 2 seconds, to let the deadline pass quickly.
  auto first = launch(folder.path(), received.callback(), {"quillmere"}, std::chrono::milliseconds(100));
  const int idle = connect_idle(first->plugin->socket_path());
  (void)!::send(idle, "{\"args\":", 8, MSG_NOSIGNAL);  // and never the rest
  pollfd waiting{idle, POLLIN, 0};
  // The wait is far longer than the deadline, so running into it means that the connection was
  // never closed.
  ASSERT_EQ(::poll(&waiting, 1, 5000), 1) << "still open";
  char byte;
  // 0 is the end of the stream; a receipt would have given a byte.
  EXPECT_EQ(::recv(idle, &byte, 1, 0), 0) << "closed without a receipt";
  ::close(idle);
  EXPECT_TRUE(send_raw(first->plugin->socket_path(), encode_hand_over({{"after"}, "/"})));
  EXPECT_EQ(received.taken(), (std::vector<HandOver>{{{"after"}, "/"}}));
}

TEST(SingleInstance, IgnoresPeersOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  // Open to others, as is the socket below, because connecting needs search permission on the
  // folder and write permission on the socket. File permissions then no longer keep the other user
  // out, and the check of the peer has to.
  TempFolder folder(0755);
  Received received;
  auto first = launch(folder.path(), received.callback());
  const fs::path socket = first->plugin->socket_path();
  ASSERT_EQ(::chmod(socket.c_str(), 0666), 0);

  // Encoded before the fork, which leaves less for the child to do.
  const std::string message = encode_hand_over({{"intruder"}, "/"});
  const pid_t child = ::fork();
  // The group is changed first, since giving up root ends the right to do so. The child leaves
  // through _exit() so that it does not run the test's destructors; code 1 means the message was
  // confirmed, 2 that the user could not be changed.
  if (child == 0) {
    // "nobody": connects and hands over; exits 0 when nothing confirmed it.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(send_raw(socket, message) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code to judge, so this is checked first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The owner is still served, and the intruder's message has left no trace in the callback.
  EXPECT_TRUE(send_raw(socket, encode_hand_over({{"owner"}, "/"})));
  EXPECT_EQ(received.taken(), (std::vector<HandOver>{{{"owner"}, "/"}}));
}

TEST(SingleInstanceDir, TakesAPrivateRuntimeFolderElseAPrivateOneInTheUsersCache) {
  TempFolder private_runtime(0700);
  TempFolder cache(0700);
  {
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", private_runtime.path().string());
    // A failure turns into an empty path here, which then fails the comparison.
    EXPECT_EQ(single_instance_dir().value_or({}), private_runtime.path());
  }

  // 0755 lets others look in, which is enough to pass this runtime folder over.
  TempFolder open_runtime(0755);
  const fs::path fallback = cache.path() / "fw-single-instance";
  test::ScopedEnv cache_home("XDG_CACHE_HOME", cache.path().string());
  // Not private, not absolute, and not set: each leads to the same fallback. The first round
  // creates the folder, the other two have to accept it as it stands.
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(open_runtime.path().string()), std::optional<std::string>("relative/dir"),
        std::optional<std::string>()}) {
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", value);
    auto dir = single_instance_dir();
    ASSERT_TRUE(dir) << dir.error();
    EXPECT_EQ(dir.value(), fallback) << value.value_or("(unset)");
    struct stat st {};
    // lstat() looks at the entry itself, so a link in the folder's place would not pass for it.
    ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }

  // Without XDG_CACHE_HOME: ~/.cache.
  TempFolder home(0700);
  test::ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  // Set on top of `cache_home`, which is still in scope.
  test::ScopedEnv no_cache("XDG_CACHE_HOME", std::nullopt);
  test::ScopedEnv home_env("HOME", home.path().string());
  // The new home has no .cache, so the missing parent has to be created as well.
  EXPECT_EQ(single_instance_dir().value_or({}), home.path() / ".cache" / "fw-single-instance");
}

TEST(SingleInstanceDir, RefusesAFallbackFolderSomeoneElseCouldHavePrepared) {
  TempFolder cache(0700);
  test::ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  test::ScopedEnv cache_home("XDG_CACHE_HOME", cache.path().string());
  const fs::path dir = cache.path() / "fw-single-instance";
  TempFolder elsewhere(0700);

  // The link leads to a private folder of the same user and is refused all the same.
  fs::create_directory_symlink(elsewhere.path(), dir);
  auto linked = single_instance_dir();
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error(), "refusing the folder " + dir.string() + ": it is a link");
  // Removes the link and not the folder it leads to, which frees the name for a real folder.
  fs::remove(dir);

  fs::create_directory(dir);
  ::chmod(dir.c_str(), 0777);
  auto writable = single_instance_dir();
  ASSERT_FALSE(writable);
  EXPECT_EQ(writable.error(), "refusing the folder " + dir.string() + ": other users can write to it");

  ::chmod(dir.c_str(), 0755);  // only readable by others: ours, narrowed
  // The folder is accepted once nobody else can write to it, and its mode is narrowed from 0755 to
  // 0700.
  EXPECT_EQ(single_instance_dir().value_or({}), dir);
  struct stat st {};
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Needs root to change the owner. The mode is already 0700, so ownership alone decides.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    auto foreign = single_instance_dir();
    ASSERT_FALSE(foreign);
    EXPECT_EQ(foreign.error(), "refusing the folder " + dir.string() + ": it belongs to another user");
  }
}

}  // namespace
}  // namespace fw
