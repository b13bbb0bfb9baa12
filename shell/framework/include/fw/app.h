// Application assembly: the builder collects managed state, plugins, the
// command dispatcher and the hooks; build() creates the configured windows;
// run() runs the event loop on the main thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "fw/backend.h"
#include "fw/context.h"
#include "fw/json.h"
#include "fw/result.h"
#include "fw/window.h"
#include "fw/window_config.h"

namespace fw {

class Runtime;
class AppHandle;
struct AppInner;

// Each window numbers the documents its page shows, from 1 for the first
// load on: a DocumentCommitted or PageProcessEnded event moves the number on,
// so a page call carries the number of the document that made it.
using DocumentNumber = std::uint64_t;

struct WindowEvent {
  WindowEventKind kind;
  bool focused = false;  // for Focused
  // The window's document number after this event; the documents numbered
  // below it are gone.
  DocumentNumber document = 0;
  // For CloseRequested: keeps the window open.
  void prevent_close() const { *prevented_ = true; }
  bool close_prevented() const { return *prevented_; }

  std::shared_ptr<bool> prevented_ = std::make_shared<bool>(false);
};

// A command's answer: a JSON value, or an error text the page's promise is
// rejected with. Commands without a result answer JSON null.
using InvokeReply = Result<Json>;

struct Invoke;
class LaterReply;

// Where the answer of one call goes when its handler gives it later: made by
// whoever waits for the answer (the page bridge, dispatch, a test) with the
// function that delivers it. Thread-safe.
class ReplyRoute {
 public:
  using Deliver = std::function<void(InvokeReply)>;
  explicit ReplyRoute(Deliver deliver) : deliver_(std::move(deliver)) {}
  // Whether a handler took the answer over (answer_later).
  bool taken() const;

 private:
  friend class LaterReply;
  friend LaterReply answer_later(const Invoke& call);
  mutable std::mutex lock_;
  bool taken_ = false;
  Deliver deliver_;
};

// One call of a page: the command name, its JSON arguments object and the
// label of the calling window; `reply_route` is where a later answer goes;
// `document` the number of the calling window's document when the call came
// (0 for a call that came from no page).
struct Invoke {
  std::string command;
  Json args = Json::object();
  std::string window_label;
  std::shared_ptr<ReplyRoute> reply_route;
  DocumentNumber document = 0;
};

// The answer of a command that answers after its handler has returned: the
// page's promise settles when send() runs. The first send counts. A later
// reply whose every copy is gone unsent answers kUnansweredText, so no page
// waits for ever. Any thread may send; the page hears it from the main
// thread.
class LaterReply {
 public:
  LaterReply() = default;  // sends nowhere
  void send(InvokeReply reply) const;

 private:
  friend LaterReply answer_later(const Invoke& call);
  struct State;
  explicit LaterReply(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

inline constexpr std::string_view kUnansweredText = "the command ended without an answer";

// Takes the answer of `call` over from its handler: what the handler returns
// is then not sent (return JSON null), and the caller hears what the handle
// sends. A call without a route gets a handle that sends nowhere; the bridge
// and dispatch always give one.
LaterReply answer_later(const Invoke& call);

// Returns nullopt when the dispatcher does not handle the command; the
// framework then rejects the call with "Command NAME not found".
using InvokeHandler = std::function<std::optional<InvokeReply>(const AppHandle& app, const Invoke& call)>;
using SetupHook = std::function<Result<void>(AppHandle& app)>;
using WindowEventHandler = std::function<void(const Window& window, const WindowEvent& event)>;

// The framework's invalid-arguments text.
std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view reason);
// "command NAME missing required key KEY".
std::string missing_key_reason(std::string_view command, std::string_view key);
// "Command NAME not found".
std::string command_not_found_text(std::string_view command);

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string name() const = 0;
  // Runs during build, in registration order, before the backend connects
  // to the display and before any window exists. A plugin may end the
  // process here (single instance: a later launch).
  virtual Result<void> initialize(AppHandle& app) = 0;
};

class WebviewWindowBuilder {
 public:
  WebviewWindowBuilder(const AppHandle& app, std::string label, std::string page);

  WebviewWindowBuilder& title(std::string title);
  WebviewWindowBuilder& inner_size(double width, double height);
  WebviewWindowBuilder& resizable(bool on);
  WebviewWindowBuilder& visible(bool on);
  WebviewWindowBuilder& focused(bool on);
  WebviewWindowBuilder& decorations(bool on);
  WebviewWindowBuilder& shadow(bool on);
  WebviewWindowBuilder& transparent(bool on);
  WebviewWindowBuilder& always_on_top(bool on);
  WebviewWindowBuilder& skip_taskbar(bool on);
  WebviewWindowBuilder& maximizable(bool on);
  WebviewWindowBuilder& minimizable(bool on);

  const WindowConfig& config() const { return config_; }
  Result<Window> build();

 private:
  std::shared_ptr<AppInner> app_;
  WindowConfig config_;
};

class AppHandle {
 public:
  explicit AppHandle(std::shared_ptr<AppInner> inner) : inner_(std::move(inner)) {}

  std::optional<Window> get_window(std::string_view label) const;
  std::vector<Window> windows() const;
  WebviewWindowBuilder window_builder(std::string label, std::string page) const;

  // Emits to the pages of every window.
  Result<void> emit(const std::string& event, const Json& payload) const;

  template <class T>
  T& state() const {
    return *static_cast<T*>(state_ptr(typeid(T)));
  }
  // The managed value of type T, or null when the application manages none.
  template <class T>
  T* try_state() const {
    return static_cast<T*>(find_state(typeid(T)));
  }

  // The number of the document the window `label` shows now (0 before its
  // first load, or for no such window).
  DocumentNumber document_of(std::string_view label) const;

  const Context& context() const;
  const PackageInfo& package_info() const;
  const std::vector<std::string>& args() const;  // the process arguments, program name first

  // The roaming application-data folder joined with the identifier, and the
  // local one (on Linux both are $XDG_DATA_HOME/<identifier>).
  Result<std::filesystem::path> app_data_dir() const;
  Result<std::filesystem::path> app_local_data_dir() const;

  Runtime& runtime() const;

  // Runs `task` on the main thread; run_on_main_sync waits for it (inline
  // when already on the main thread).
  void run_on_main(std::function<void()> task) const;
  void run_on_main_sync(const std::function<void()>& task) const;
  bool on_main_thread() const;

  // Registers and initialises a plugin once the application runs (the
  // setup hook's logging plugin); it lives as long as the application.
  // Main thread.
  Result<void> add_plugin(std::shared_ptr<Plugin> plugin) const;

  // Ends the event loop; the process exits with `code`.
  void exit(int code) const;

  // Delivers a page call to the dispatcher as the bridge would: the handler
  // runs on the main thread, and `done` gets the answer, at once or when a
  // handler that answers later sends it (from the main thread then).
  void dispatch(const Invoke& call, ReplyRoute::Deliver done) const;
  // The same, waiting for the answer. On the main thread a handler that
  // answers later cannot be waited for: that gives an error.
  InvokeReply dispatch(const Invoke& call) const;

  const std::shared_ptr<AppInner>& inner() const { return inner_; }

 private:
  void* state_ptr(std::type_index type) const;
  void* find_state(std::type_index type) const;
  std::shared_ptr<AppInner> inner_;
};

// What becomes of the runtime's background tasks when the event loop ends.
enum class BackgroundTasks {
  // They are stopped and joined before run() returns (an application that
  // lives on in its process, as in tests).
  Join,
  // They are left as they are and end with the process, which the caller
  // ends at once with end_process(): a task blocked in a network call must
  // not hold up the end of the program.
  EndWithProcess,
};

class App {
 public:
  explicit App(std::shared_ptr<AppInner> inner) : inner_(std::move(inner)) {}
  AppHandle handle() const { return AppHandle(inner_); }
  // Runs the event loop; calls the setup hook once when it is ready. An error
  // of the setup hook ends the loop and is returned as
  // "error encountered during setup hook: " + the hook's error. When the
  // loop ends, the windows and tray icons leave the screen first, before
  // anything else happens.
  Result<int> run(BackgroundTasks tasks = BackgroundTasks::Join);

 private:
  std::shared_ptr<AppInner> inner_;
};

// The arguments this process was started with, program name first (read
// from /proc/self/cmdline; empty when it cannot be read).
std::vector<std::string> process_args();

// Ends the process with `code` now: log output and the standard streams are
// flushed, then the process exits without running destructors or exit
// handlers, so background tasks end wherever they are.
[[noreturn]] void end_process(int code);

class AppBuilder {
 public:
  explicit AppBuilder(std::shared_ptr<Backend> backend = make_default_backend());

  // One value per type; a second value of one type is a programming error
  // that stops the program.
  template <class T>
  AppBuilder& manage(std::shared_ptr<T> value) {
    manage_erased(typeid(T), std::static_pointer_cast<void>(std::move(value)));
    return *this;
  }
  AppBuilder& plugin(std::shared_ptr<Plugin> plugin);
  AppBuilder& invoke_handler(InvokeHandler handler);
  AppBuilder& setup(SetupHook hook);
  AppBuilder& on_window_event(WindowEventHandler handler);
  // The process arguments the application sees; process_args() unless set.
  AppBuilder& args(std::vector<std::string> args);

  Result<App> build(Context context);

 private:
  void manage_erased(std::type_index type, std::shared_ptr<void> value);
  std::shared_ptr<AppInner> inner_;
};

}  // namespace fw
