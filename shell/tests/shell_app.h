// The shell on the headless backend, for tests of its windows and commands:
// AppState on a clock the test moves, a start-at-login store that records
// its calls, the shell's dispatcher and window-event handler, the configured
// main window, and a private data folder for the session file.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accept_reveal.h"
#include "calls/call_service.h"
#include "calls/gst_engine.h"
#include "commands/invoke.h"
#include "framework/headless_app.h"
#include "fw/autostart.h"
#include "main_window.h"
#include "state.h"

namespace quillmere::test {

// A monotonic clock moved by hand.
struct FakeClock {
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

class RecordingAutostartStore final : public fw::AutostartStore {
 public:
  fw::Result<void> enable() override { return record("enable"); }
  fw::Result<void> disable() override { return record("disable"); }
  fw::Result<bool> is_enabled() override { return enabled_; }

  std::vector<std::string> calls;
  std::optional<std::string> failure;  // every call fails with it while set

 private:
  fw::Result<void> record(const std::string& call) {
    calls.push_back(call);
    if (failure) return fw::err(*failure);
    enabled_ = call == "enable";
    return {};
  }
  bool enabled_ = false;
};

// Points XDG_DATA_HOME at a fresh folder for the test's lifetime.
class TempDataHome {
 public:
  TempDataHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-shell-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
    ::setenv("XDG_DATA_HOME", path_.c_str(), 1);
  }
  ~TempDataHome() {
    if (old_) {
      ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDataHome(const TempDataHome&) = delete;
  TempDataHome& operator=(const TempDataHome&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> old_;
};

// Delays run by hand: each task waits until the test runs it.
struct FakeLater {
  struct Task {
    std::chrono::milliseconds delay;
    std::function<void()> run;
  };
  std::vector<Task> tasks;
  // Runs the tasks given so far, in order (tasks they give wait for the next call).
  void run_all() {
    auto due = std::move(tasks);
    tasks.clear();
    for (auto& task : due) task.run();
  }
};

struct ShellApp {
  TempDataHome data_home;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  std::shared_ptr<AppState> state = std::make_shared<AppState>([c = clock] { return c->now; });
  std::shared_ptr<RecordingAutostartStore> autostart = std::make_shared<RecordingAutostartStore>();
  // What makes the media engine once a call command needs it; a test may put
  // a fake one here before then.
  calls::CallService::EngineFactory make_engine = calls::make_gst_engine;
  std::shared_ptr<calls::CallService> call_service = [this] {
    auto service = std::make_shared<calls::CallService>([this] { return make_engine(); });
    reveal_when_calls_settle(*service);
    return service;
  }();
  std::shared_ptr<FakeLater> later = std::make_shared<FakeLater>();
  std::shared_ptr<AcceptReveal> reveal = std::make_shared<AcceptReveal>(
      [l = later](std::chrono::milliseconds delay, std::function<void()> task) { l->tasks.push_back({delay, std::move(task)}); });
  fw::test::HeadlessApp app = fw::test::build_headless_app([this](fw::AppBuilder& b) {
    auto plugin = std::make_shared<fw::AutostartPlugin>(autostart);
    b.manage(state);
    b.manage(call_service);
    b.manage(reveal);
    b.manage(plugin);
    b.plugin(plugin);
    b.invoke_handler(invoke_handler);
    b.on_window_event(on_window_event);
  });

  fw::AppHandle handle() const { return app.handle(); }
  fw::headless::HeadlessBackend& backend() const { return *app.backend; }
  std::shared_ptr<fw::headless::HeadlessWindow> window(std::string_view label) const { return app.window(label); }
  fw::InvokeReply invoke(std::string command, fw::Json args = fw::Json::object(),
                         std::string window_label = "main") const {
    return handle().dispatch(page_call(std::move(command), std::move(args), std::move(window_label)));
  }
  // A call as the bridge hands it on: from the document the window shows now.
  fw::Invoke page_call(std::string command, fw::Json args = fw::Json::object(), std::string window_label = "main") const {
    fw::Invoke call = fw::test::invoke(std::move(command), std::move(args), std::move(window_label));
    call.document = handle().document_of(call.window_label);
    return call;
  }
  std::filesystem::path session_file() const {
    return data_home.path() / "com.quillmere.app" / "ring-listener-session.json";
  }
};

inline IncomingRing ring(const std::string& id) {
  return IncomingRing{id, "Caller " + id, "+1555" + id, "https://node.example/" + id};
}

}  // namespace quillmere::test
