// The embedded pages and the command bridge in a real web view (run through
// scripts/with-display): the main window loads the host page from the
// embedded table, a page call settles its promise, a refused built-in
// rejects it, and a shell event reaches the page's listener. A small probe
// script, added after the framework's scripts, drives the page and reports
// through an application command.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app_context.h"
#include "fw/app.h"
#include "private_folders.h"

namespace fw {
namespace {

constexpr const char* kProbe = R"js(
(function () {
  var api = window.__QUILLMERE__;
  var report = function (what) { return api.core.invoke("report", { what: what }); };
  window.addEventListener("DOMContentLoaded", function () {
    report({ step: "loaded", href: location.href, origin: location.protocol + "//" + location.host,
             hostPage: window.__reactRouterContext !== undefined, shell: window.__QUILLMERE_INTERNALS__ !== undefined });
    api.core.invoke("echo", { ringId: "r1" }).then(function (r) { report({ step: "echo", result: r }); },
                                                    function (e) { report({ step: "echo", error: String(e) }); });
    api.core.invoke("plugin:window|close", {}).then(function () { report({ step: "close", result: "resolved" }); },
                                                    function (e) { report({ step: "close", error: String(e) }); });
    api.event.listen("test:ping", function (event) { report({ step: "event", event: event.event, payload: event.payload }); })
      .then(function () { report({ step: "listening" }); },
            function (e) { report({ step: "listening", error: String(e) }); });
  });
})();
)js";

struct Reports {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Json> items;

  void add(Json item) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(item));
    changed.notify_all();
  }
  // The report of `step`, waiting (bounded) for it.
  Json wait_for(const std::string& step) {
    std::unique_lock lock(mutex);
    Json found;
    changed.wait_for(lock, std::chrono::seconds(20), [&] {
      for (const auto& item : items) {
        if (item.value("step", "") == step) {
          found = item;
          return true;
        }
      }
      return false;
    });
    return found;
  }
};

void use_private_folders() {
  display_test::use_private_folders();
  unsetenv("QM_PAGES_DIR");  // the pages come from the embedded table only
}

TEST(PageBridge, EmbeddedHostPageInvokesAndListens) {
  use_private_folders();
  Reports reports;
  Json loaded, echo, close, event;
  std::thread worker;

  Context context = quillmere::build_app_context();
  context.page_scripts.push_back(kProbe);
  context.config.windows.at(0).visible = true;

  AppBuilder builder(make_default_backend());
  builder.invoke_handler([&](const AppHandle&, const Invoke& call) -> std::optional<InvokeReply> {
    if (call.command == "report") {
      reports.add(call.args.value("what", Json()));
      return InvokeReply(Json(nullptr));
    }
    if (call.command == "echo") return InvokeReply(Json{{"echoed", call.args}, {"from", call.window_label}});
    return std::nullopt;
  });
  builder.setup([&](AppHandle& app) -> Result<void> {
    worker = std::thread([&, app] {
      loaded = reports.wait_for("loaded");
      echo = reports.wait_for("echo");
      close = reports.wait_for("close");
      if (!reports.wait_for("listening").is_null()) {
        (void)app.emit("test:ping", Json{{"n", 1}});
        event = reports.wait_for("event");
      }
      app.exit(0);
    });
    return {};
  });
  auto app = builder.build(std::move(context));
  ASSERT_TRUE(app.ok()) << app.error();
  auto code = app.value().run();
  worker.join();
  ASSERT_TRUE(code.ok()) << code.error();

  // The host page opens at the root, where the pages' router has its home route.
  EXPECT_EQ(loaded.value("href", ""), "quillmere://localhost/") << loaded;
  EXPECT_EQ(loaded.value("origin", ""), "quillmere://localhost") << loaded;
  EXPECT_EQ(loaded.value("hostPage", false), true) << loaded;
  EXPECT_EQ(loaded.value("shell", false), true) << loaded;
  EXPECT_EQ(echo, (Json{{"step", "echo"}, {"result", {{"echoed", {{"ringId", "r1"}}}, {"from", "main"}}}}));
  EXPECT_EQ(close, (Json{{"step", "close"}, {"error", "command plugin:window|close not allowed"}}));
  EXPECT_EQ(event, (Json{{"step", "event"}, {"event", "test:ping"}, {"payload", {{"n", 1}}}}));
}

// Script slipped into a page (an inline script element, an inline handler,
// eval) does not run under the pages' policy, while the page's own inline
// scripts do (the router's context is there).
constexpr const char* kInjectionProbe = R"js(
(function () {
  var api = window.__QUILLMERE__;
  var violations = [];
  document.addEventListener("securitypolicyviolation", function (e) { violations.push(e.violatedDirective); });
  window.addEventListener("DOMContentLoaded", function () {
    var injected = document.createElement("script");
    injected.textContent = "window.__injectedRan = true;";
    document.body.appendChild(injected);
    var img = document.createElement("img");
    img.setAttribute("onerror", "window.__handlerRan = true;");
    img.src = "data:,not-an-image";
    document.body.appendChild(img);
    var evaluated = false;
    try { evaluated = window.eval("1 + 1") === 2; } catch (e) { evaluated = false; }
    setTimeout(function () {
      api.core.invoke("report", { what: { step: "injection", injected: window.__injectedRan === true,
        handler: window.__handlerRan === true, evaluated: evaluated,
        hostPage: window.__reactRouterContext !== undefined, violations: violations } });
    }, 500);
  });
})();
)js";

TEST(PageBridge, AnInjectedInlineScriptDoesNotRun) {
  use_private_folders();
  Reports reports;
  Json seen;
  std::thread worker;

  Context context = quillmere::build_app_context();
  context.page_scripts.push_back(kInjectionProbe);
  context.config.windows.at(0).visible = true;

  AppBuilder builder(make_default_backend());
  builder.invoke_handler([&](const AppHandle&, const Invoke& call) -> std::optional<InvokeReply> {
    if (call.command != "report") return std::nullopt;
    reports.add(call.args.value("what", Json()));
    return InvokeReply(Json(nullptr));
  });
  builder.setup([&](AppHandle& app) -> Result<void> {
    worker = std::thread([&, app] {
      seen = reports.wait_for("injection");
      app.exit(0);
    });
    return {};
  });
  auto app = builder.build(std::move(context));
  ASSERT_TRUE(app.ok()) << app.error();
  auto code = app.value().run();
  worker.join();
  ASSERT_TRUE(code.ok()) << code.error();

  ASSERT_FALSE(seen.is_null()) << "no report from the page";
  EXPECT_EQ(seen.value("hostPage", false), true) << seen;
  EXPECT_EQ(seen.value("injected", true), false) << seen;
  EXPECT_EQ(seen.value("handler", true), false) << seen;
  EXPECT_EQ(seen.value("evaluated", true), false) << seen;
}

}  // namespace
}  // namespace fw
