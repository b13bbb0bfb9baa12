// One page call through the bridge as the web view delivers it (headless
// backend): reply shapes, the built-in commands the pages use, and that a
// refused call never reaches a handler.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app_context.h"
#include "fixture_assets.h"
#include "fw/bridge.h"
#include "headless_app.h"

namespace fw {
namespace {

// The origin that `call` uses by default and that the page host must report as its own.
constexpr const char* kLocal = "quillmere://localhost";

// An application on the headless backend whose handler records what reaches it. The handler keeps
// `this` and uses members declared after `app`, which do not exist yet while make() runs, so it
// may be called only once the constructor is done.
struct Bridge {
  test::HeadlessApp app;
  // Atomic because some tests make their calls from std::async threads.
  std::atomic<int> handler_calls{0};
  // Set by the latest handler call; tests read it after that call has been answered.
  std::string last_label;
  DocumentNumber last_document = 0;

  Bridge() : app(make()) {}

  // Mixes two contexts: capabilities and page scripts come from the real application, so calls are
  // checked against the grants the shell ships with, while the assets are fixtures.
  test::HeadlessApp make() {
    Context context = test::test_context();
    const Context real = quillmere::build_app_context();
    context.capabilities = real.capabilities;
    context.page_scripts = real.page_scripts;
    context.assets = &quillmere::test::fixture_assets();
    return test::build_headless_app(
        [this](AppBuilder& builder) {
          // The return value has three meanings: a Json value settles the page's call, an Error
          // fails it, and nullopt says the command is unknown here.
          builder.invoke_handler([this](const AppHandle&, const Invoke& call) -> std::optional<InvokeReply> {
            // Counted before the command is looked at, so even an unknown command shows up and a
            // count of 0 proves that nothing got this far.
            ++handler_calls;
            last_label = call.window_label;
            last_document = call.document;
            // A null result is still a success; it must not be confused with the nullopt at the
            // end.
            if (call.command == "current_ring") return InvokeReply(Json(nullptr));
            if (call.command == "fails") return InvokeReply(Error{"it failed"});
            if (call.command == "echo") return InvokeReply(call.args);
            if (call.command == "later") {
              // The lock covers both taking the call over and storing the reply, so a test woken
              // by the notification finds the entry in place.
              std::lock_guard guard(later_lock);
              later.push_back(answer_later(call));
              later_taken.notify_all();
              // Once answer_later() has taken the call over, this value is dropped: the page gets
              // what is sent through the LaterReply.
              return InvokeReply(Json("not this"));
            }
            // The LaterReply is a temporary that dies within the statement, so its last holder is
            // gone unsent before the handler even returns.
            if (call.command == "never") {
              (void)answer_later(call);
              return InvokeReply(Json("not this either"));
            }
            return std::nullopt;
          });
        },
        context);
  }

  // The key the backend hands to the pages of this application; calls without it are refused.
  std::string key() const { return app.backend->page_host().invoke_key; }

  // The answers the "later" command took over, in order.
  std::mutex later_lock;
  // Signalled after each push to `later`.
  std::condition_variable later_taken;
  std::vector<LaterReply> later;
  // Blocks until entry `index`, counted from 0, has been taken over. It answers a copy, so the
  // vector stays a holder of the same reply: letting go of the copy alone does not end the call.
  LaterReply wait_for_later(std::size_t index) {
    std::unique_lock guard(later_lock);
    // The predicate also covers a push that came before the wait began.
    later_taken.wait(guard, [&] { return later.size() > index; });
    return later[index];
  }

  // Sends {cmd, callback 7, error 8, payload, invokeKey}; answers the reply.
  Json call(const std::string& command, Json payload = Json::object(), const std::string& label = "main",
            const std::string& origin = kLocal, std::string invoke_key = "") {
    // Empty stands for the right key, so this helper cannot send an empty one.
    if (invoke_key.empty()) invoke_key = key();
    // The ids 7 and 8 are fixed, so the id of the reply tells which of the page's two callbacks
    // was chosen.
    const Json message{{"cmd", command}, {"callback", 7}, {"error", 8}, {"payload", payload}, {"invokeKey", invoke_key}};
    // page_message() comes back only when the call is settled; a test that answers later has to
    // make the call on another thread.
    return Json::parse(app.backend->page_message(label, origin, message.dump()));
  }
};

// The whole reply expected: id 7 with the result, or 8 with the error text.
Json settled(int id, Json payload) { return Json{{"id", id}, {"payload", std::move(payload)}}; }

// The key reaches the pages as an argument of the first script, and each application has its own.
TEST(PageBridge, ScriptsCarryThisProcesssKey) {
  Bridge bridge;
  const PageHost host = bridge.app.backend->page_host();
  ASSERT_EQ(host.invoke_key.size(), 32u);
  ASSERT_EQ(host.scripts.size(), 3u);
  // The script is a function called on the spot with the key as its string argument, so the text
  // ends in })("<key>"); once the key is filled in.
  EXPECT_NE(host.scripts[0].find("})(\"" + host.invoke_key + "\");"), std::string::npos);
  // No placeholder may be left, or pages would send that text in place of the key.
  EXPECT_EQ(host.scripts[0].find("__QM_INVOKE_KEY__"), std::string::npos);
  EXPECT_NE(host.scripts[0].find("__QUILLMERE_INTERNALS__"), std::string::npos);
  // A second application in the same process gets another key.
  EXPECT_NE(Bridge().key(), host.invoke_key);
  EXPECT_EQ(host.origin, kLocal);
}

TEST(PageBridge, ServesTheContextsAssets) {
  Bridge bridge;
  // The path has no extension; the lookup settles on the .html asset and reports the key it found.
  auto page = bridge.app.backend->page_host().serve("/incoming-call");
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(page.value().key, "/incoming-call.html");
  // The first header carries the page origin as its value.
  EXPECT_EQ(page.value().headers.at(0).second, kLocal);
}

TEST(PageBridge, ApplicationCommandsSettleWithTheirResultOrError) {
  Bridge bridge;
  // echo answers its arguments, so this also shows that the payload arrives at the handler
  // unchanged.
  EXPECT_EQ(bridge.call("echo", {{"ringId", "r1"}}), settled(7, {{"ringId", "r1"}}));
  // The handler's Error becomes a bare string under the error id, not an object.
  EXPECT_EQ(bridge.call("fails"), settled(8, "it failed"));
  // The handler answered nullopt, and the bridge turned that into an error naming the command.
  EXPECT_EQ(bridge.call("nope"), settled(8, "Command nope not found"));
  // Another window label may still call the application's own commands.
  EXPECT_EQ(bridge.call("current_ring", Json::object(), "settings"), settled(7, nullptr));
  EXPECT_EQ(bridge.last_label, "settings");
}

// Each call counts for the document its window shows as it comes: one
// arriving after its page has gone names the page's successor's number, not
// its own, never the document of another window.
TEST(PageBridge, ACallCarriesTheNumberOfItsWindowsDocument) {
  // Traced for "main": 0 before any document, 1 after the first commit, 2 after the second, 3 when
  // the page process ends, since the end counts as a change too.
  Bridge bridge;
  const auto document_of_call = [&](const std::string& label) {
    (void)bridge.call("echo", Json::object(), label);
    return bridge.last_document;
  };
  EXPECT_EQ(document_of_call("main"), 0U);
  bridge.app.backend->commit_document("main");
  EXPECT_EQ(document_of_call("main"), 1U);
  bridge.app.backend->commit_document("main");
  bridge.app.backend->end_page_process("main");
  EXPECT_EQ(document_of_call("main"), 3U);
  // Numbers are counted per window, so what happened in "main" leaves "settings" at 0.
  EXPECT_EQ(document_of_call("settings"), 0U);
}

// Three reasons to refuse: a wrong key, an origin that is not the application's, and plugin
// commands that the capabilities do not grant.
TEST(PageBridge, RefusedCallsNeverReachAHandler) {
  Bridge bridge;
  EXPECT_EQ(bridge.call("echo", Json::object(), "main", kLocal, "not-the-key"), settled(8, "invalid invoke key"));
  // The key is right here, so the foreign origin alone causes the refusal.
  EXPECT_EQ(bridge.call("echo", Json::object(), "main", "https://pay.example"), settled(8, "command echo not allowed"));
  EXPECT_EQ(bridge.call("plugin:window|close"), settled(8, "command plugin:window|close not allowed"));
  EXPECT_EQ(bridge.call("plugin:autostart|enable"), settled(8, "command plugin:autostart|enable not allowed"));
  EXPECT_EQ(bridge.handler_calls, 0);
  // The backend's log shows that the refused window close had no effect either.
  EXPECT_EQ(bridge.app.backend->calls().size(), 1u);  // only main.create
}

TEST(PageBridge, ACommandMayAnswerLaterWhileOtherCallsGoOn) {
  Bridge bridge;
  // On its own thread, because the call blocks until its reply is sent.
  auto first = std::async(std::launch::async, [&] { return bridge.call("later"); });
  LaterReply reply = bridge.wait_for_later(0);
  // The page waits; the bridge answers other calls meanwhile.
  EXPECT_EQ(bridge.call("echo", {{"n", 1}}), settled(7, {{"n", 1}}));
  // A wait of zero only looks: the first call is still open although a newer one has been
  // answered.
  EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  // From another thread; the first send counts.
  std::thread([reply] { reply.send(Json{{"legId", "leg-1"}}); }).join();
  // The call was settled by the send before it, so this one is ignored rather than an error.
  reply.send(Json("too late"));
  EXPECT_EQ(first.get(), settled(7, {{"legId", "leg-1"}}));

  auto failing = std::async(std::launch::async, [&] { return bridge.call("later"); });
  // Index 1, since the first reply is still in the vector. An Error sent late settles the same way
  // as one returned at once.
  bridge.wait_for_later(1).send(Error{"the call leg could not be built"});
  EXPECT_EQ(failing.get(), settled(8, "the call leg could not be built"));
}

TEST(PageBridge, AnAnswerTakenOverAndNeverSentStillSettlesThePage) {
  Bridge bridge;
  EXPECT_EQ(bridge.call("never"), settled(8, std::string(kUnansweredText)));
  // The same when the last holder lets go later, unsent.
  auto pending = std::async(std::launch::async, [&] { return bridge.call("later"); });
  (void)bridge.wait_for_later(0);
  // The replies are swapped out under the lock but destroyed after it is released, so settling the
  // page does not run while later_lock is held.
  std::vector<LaterReply> dropped;
  {
    std::lock_guard guard(bridge.later_lock);
    dropped.swap(bridge.later);
  }
  // Lets go of the last holder, which settles the waiting call with the error.
  dropped.clear();
  EXPECT_EQ(pending.get(), settled(8, std::string(kUnansweredText)));
}

TEST(PageBridge, DispatchWaitsForALaterAnswerOffTheMainThreadOnly) {
  Bridge bridge;
  // dispatch() on a worker thread blocks until the reply is sent from here.
  auto waiting = std::async(std::launch::async, [&] { return bridge.app.handle().dispatch(test::invoke("later")); });
  bridge.wait_for_later(0).send(Json(5));
  const InvokeReply answered = waiting.get();
  ASSERT_TRUE(answered.ok());
  EXPECT_EQ(answered.value(), 5);
  std::optional<InvokeReply> on_main;
  // The same dispatch on the main thread comes back at once with an error, since waiting would
  // hold up the thread that runs the main loop. The optional shows that the closure really ran.
  bridge.app.handle().run_on_main_sync([&] { on_main = bridge.app.handle().dispatch(test::invoke("later")); });
  ASSERT_TRUE(on_main.has_value());
  ASSERT_FALSE(on_main->ok());
  EXPECT_EQ(on_main->error(), "the command answers later; it cannot be waited for on the main thread");
}

// The reply goes to whatever error id could be read: none from text that is not JSON, hence the
// null id, otherwise 8.
TEST(PageBridge, MalformedMessagesAreRefused) {
  Bridge bridge;
  auto raw = [&](const std::string& text) { return Json::parse(bridge.app.backend->page_message("main", kLocal, text)); };
  EXPECT_EQ(raw("not json"), (Json{{"id", nullptr}, {"payload", "invalid invoke request"}}));
  // The callback id is missing as well, but the key is checked first and decides the error.
  EXPECT_EQ(raw(Json{{"cmd", "echo"}, {"error", 8}}.dump()), settled(8, "invalid invoke key"));
  // With the right key the missing callback id is what gets reported.
  EXPECT_EQ(raw(Json{{"cmd", "echo"}, {"error", 8}, {"invokeKey", bridge.key()}}.dump()),
            settled(8, "invalid invoke request"));
  EXPECT_EQ(bridge.handler_calls, 0);
}

TEST(PageBridge, EventCommands) {
  Bridge bridge;
  // The second window has to exist before calls and events can name it.
  auto window = bridge.app.app.handle().window_builder("incoming-call", "incoming-call.html").build();
  ASSERT_TRUE(window.ok());

  // listen answers an id for the listener, which unlisten takes back as eventId; the ids differ
  // across windows.
  const Json first = bridge.call("plugin:event|listen", {{"event", "ring:accepted"}, {"handler", 3}});
  const Json second = bridge.call("plugin:event|listen", {{"event", "ring:incoming"}, {"handler", 4}}, "incoming-call");
  ASSERT_EQ(first["id"], 7);
  ASSERT_TRUE(first["payload"].is_number_unsigned());
  EXPECT_NE(first["payload"], second["payload"]);
  // A space is not allowed in an event name, here or when emitting.
  EXPECT_EQ(bridge.call("plugin:event|listen", {{"event", "ring accepted"}, {"handler", 3}})["id"], 8);
  EXPECT_EQ(bridge.call("plugin:event|unlisten", {{"event", "ring:accepted"}, {"eventId", first["payload"]}}),
            settled(7, nullptr));

  // emit reaches both windows, the sender's own included; emit_to reaches one, named by a plain
  // label or by an object with kind and label.
  EXPECT_EQ(bridge.call("plugin:event|emit", {{"event", "page:hello"}, {"payload", {{"a", 1}}}}), settled(7, nullptr));
  EXPECT_EQ(bridge.call("plugin:event|emit_to", {{"target", "incoming-call"}, {"event", "page:only"}, {"payload", 2}}),
            settled(7, nullptr));
  EXPECT_EQ(bridge.call("plugin:event|emit_to", {{"target", {{"kind", "WebviewWindow"}, {"label", "main"}}}, {"event", "page:back"}}),
            settled(7, nullptr));
  using headless::EmittedEvent;
  // The log holds what was sent to the window whether or not a page listens: "page:hello" is here
  // with no listener for it. An event emitted without a payload arrives with null.
  EXPECT_EQ(bridge.app.window("main")->events(),
            (std::vector<EmittedEvent>{{"page:hello", {{"a", 1}}}, {"page:back", nullptr}}));
  EXPECT_EQ(bridge.app.window("incoming-call")->events(),
            (std::vector<EmittedEvent>{{"page:hello", {{"a", 1}}}, {"page:only", 2}}));
  EXPECT_EQ(bridge.call("plugin:event|emit", {{"event", "bad name"}})["id"], 8);
}

// A command acts on the window its label names; without a label it acts on the caller's own, which
// is how the zoom lands on "main".
TEST(PageBridge, WindowAndWebviewCommandsThePagesUse) {
  Bridge bridge;
  EXPECT_EQ(bridge.call("plugin:window|set_theme", {{"label", "main"}, {"value", "dark"}}), settled(7, nullptr));
  EXPECT_EQ(bridge.app.window("main")->state().theme, Theme::Dark);
  // Null is a valid value that clears the window's theme, while an unknown name such as "sepia" is
  // refused.
  EXPECT_EQ(bridge.call("plugin:window|set_theme", {{"label", "main"}, {"value", nullptr}}), settled(7, nullptr));
  EXPECT_EQ(bridge.app.window("main")->state().theme, std::nullopt);
  EXPECT_EQ(bridge.call("plugin:window|set_theme", {{"value", "sepia"}})["id"], 8);
  EXPECT_EQ(bridge.call("plugin:webview|set_webview_zoom", {{"value", 1.25}}), settled(7, nullptr));
  EXPECT_EQ(bridge.app.window("main")->state().zoom, 1.25);
  EXPECT_EQ(bridge.call("plugin:webview|set_webview_zoom", {{"value", "big"}})["id"], 8);
  EXPECT_EQ(bridge.call("plugin:window|internal_toggle_maximize"), settled(7, nullptr));
  // The window started out unmaximized, so one toggle maximizes it.
  EXPECT_TRUE(bridge.app.window("main")->state().maximized);
  EXPECT_EQ(bridge.call("plugin:window|start_dragging"), settled(7, nullptr));
  // The grant is not in doubt here, so the error is about the missing window.
  EXPECT_EQ(bridge.call("plugin:window|set_theme", {{"label", "nowhere"}, {"value", "dark"}}),
            settled(8, "window `nowhere` not found"));
  // Granted, but without a body in this shell.
  EXPECT_EQ(bridge.call("plugin:app|version"), settled(8, "command plugin:app|version is not available in this shell"));
  EXPECT_EQ(bridge.call("plugin:window|title"), settled(8, "command plugin:window|title is not available in this shell"));
}

TEST(PageBridge, NoScriptsWithoutTheGlobalPageApi) {
  Context context = test::test_context();
  // A script is supplied on purpose: it must be held back by the switch, not merely be absent.
  context.page_scripts = {"x"};
  context.config.with_global_page_api = false;
  auto app = test::build_headless_app({}, context);
  EXPECT_TRUE(app.backend->page_host().scripts.empty());
  EXPECT_FALSE(app.backend->page_host().serve);
}

}  // namespace
}  // namespace fw
