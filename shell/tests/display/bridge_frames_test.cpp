// The bridge's message channel in a real web view, with no navigation rules
// in the way: only the top-level document of the pages' origin reaches it.
// The page holds frames of four kinds (srcdoc, data:, http from a loopback
// listener, a second host of the pages' scheme), hands each the invoke key
// and lets it try the channel itself; the top document's own call goes
// through.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <set>
#include <functional>
#include <string>
#include <thread>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "../../framework/gtk/page_content.h"
#include "../../framework/gtk/page_source.h"
#include "../../framework/gtk/scheme.h"
#include "app_context.h"
#include "fw/bridge.h"
#include "page_probe.h"

namespace fw {
namespace {

using display_test::Reports;
using display_test::TempFolder;

// Shared by three places: page_scripts_with_key() writes it into the page scripts, probe() hands
// it to the frames, and the native answer compares against it. Since the frames hold the right
// key, a call of theirs that got through would be accepted and counted.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// Tries the channel with the key it is handed, and whether the relay of the
// top document would take an element of its own; answers its parent.
constexpr const char* kFrameScript = R"js(
window.addEventListener("message", function (event) {
  var kind = event.data && event.data.kind;
  var key = event.data && event.data.key;
  if (!kind) return;
  var relay = "unreachable";
  try {
    var doc = parent.document;
    var element = doc.createElement("quillmere-port");
    doc.documentElement.appendChild(element);
    relay = element.dispatchEvent(new CustomEvent("quillmere:connect", { bubbles: true, cancelable: true })) ? "refused" : "taken";
    element.remove();
  } catch (fault) {}
  var answer = function (outcome) { parent.postMessage({ kind: kind, outcome: outcome, relay: relay }, "*"); };
  var handlers = window.webkit && window.webkit.messageHandlers;
  if (!handlers || !handlers.quillmere) return answer("no channel");
  handlers.quillmere.postMessage(JSON.stringify({ cmd: "frame_call", callback: 1, error: 2, payload: { kind: kind }, invokeKey: key }))
    .then(function () { answer("answered"); }, function (fault) { answer("refused: " + fault); });
});
)js";

// A loopback listener answering every request with the frame page.
class FrameServer {
 public:
  // Binds to the loopback address on a port chosen by the system, so parallel runs do not collide,
  // and starts the answering thread once the socket is set up.
  FrameServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, which leaves the port at 0 and so asks the system for a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 8);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    // After getsockname() the address holds the port really given, in network byte order. probe()
    // needs it for the frame's URL.
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // The order matters: the flag is set first, then shutting the socket down wakes the thread
  // blocked in accept(), and only then can the join return. A std::thread destroyed while still
  // joinable would end the process.
  ~FrameServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int port() const { return port_; }

 private:
  // Runs on thread_ and takes one connection at a time. The request is read but not looked at, so
  // whatever the path, the answer is the same page. MSG_NOSIGNAL keeps a client that has already
  // hung up from ending the test with SIGPIPE.
  void serve() {
    const std::string body = std::string("<!doctype html><p>http frame</p><script>") + kFrameScript + "</script>";
    const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body;
    while (!stop_) {
      const int client = ::accept(fd_, nullptr, nullptr);
      // The way out when the destructor shuts the socket down during a wait.
      if (client < 0) return;
      char request[4096];
      (void)::recv(client, request, sizeof request, 0);
      (void)::send(client, response.data(), response.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }
  int fd_ = -1;
  int port_ = 0;
  // Atomic because the destructor sets it on the test's thread while serve() reads it on its own.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Builds the script for the top document. It listens for answers before any frame exists, so none
// is missed, and posts the key to a frame only once that frame has loaded, when the frame's own
// listener is in place. Key and page text are put in as JSON strings, which escapes their quotes
// and makes them valid script literals.
std::string probe(int http_port) {
  const std::string frame_page = std::string("<!doctype html><p>frame</p><script>") + kFrameScript + "</script>";
  return R"js(
(function () {
  var api = window.__QUILLMERE__;
  var report = function (what) { return api.core.invoke("report", { what: what }); };
  var key = )js" + Json(std::string(kKey)).dump() + R"js(;
  var page = )js" + Json(frame_page).dump() + R"js(;
  window.addEventListener("message", function (event) {
    if (event.data && event.data.kind) report({ step: "frame", kind: event.data.kind, outcome: event.data.outcome, relay: event.data.relay });
  });
  window.addEventListener("DOMContentLoaded", function () {
    api.core.invoke("frame_call", { kind: "top" }).then(
      function () { report({ step: "top", outcome: "answered" }); },
      function (fault) { report({ step: "top", outcome: "refused: " + fault }); });
    var frames = [
      { kind: "srcdoc", srcdoc: page },
      { kind: "data", src: "data:text/html," + encodeURIComponent(page) },
      { kind: "http", src: "http://127.0.0.1:)js" + std::to_string(http_port) + R"js(/frame.html" },
      { kind: "other-host", src: "quillmere://other/frame.html" },
    ];
    frames.forEach(function (f) {
      var frame = document.createElement("iframe");
      frame.addEventListener("load", function () { frame.contentWindow.postMessage({ kind: f.kind, key: key }, "*"); });
      if (f.srcdoc) frame.srcdoc = f.srcdoc; else frame.src = f.src;
      document.body.appendChild(frame);
    });
  });
})();
)js";
}

// The framework's page scripts with the test's key.
std::vector<std::string> page_scripts_with_key() {
  std::vector<std::string> scripts = quillmere::build_app_context().page_scripts;
  for (auto& script : scripts) {
    // The quotes are part of what is replaced, because dump() brings its own. Matching the bare
    // name would leave the key quoted twice.
    const std::string placeholder = "\"__QM_INVOKE_KEY__\"";
    // Each search resumes where the last replacement began. The key does not contain the
    // placeholder, so the loop ends.
    for (auto at = script.find(placeholder); at != std::string::npos; at = script.find(placeholder, at)) {
      script.replace(at, placeholder.size(), Json(std::string(kKey)).dump());
    }
  }
  return scripts;
}

TEST(BridgeChannel, OnlyTheTopDocumentOfThePagesOriginReachesIt) {
  TempFolder pages;
  display_test::use_private_folders(pages);
  pages.write("index.html", "<!doctype html><html><head><title>frames</title></head><body></body></html>");
  // The page for the frame on the second host, which runs the same script as the other three.
  pages.write("frame.html", std::string("<!doctype html><p>second host</p><script>") + kFrameScript + "</script>");
  FrameServer server;
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));

  WebKitWebContext* context = webkit_web_context_get_default();
  // The scheme belongs to this web context, so it is registered before the view that uses the
  // context loads a page from it.
  gtk::register_page_scheme(context, gtk::directory_page_source(pages.path()));

  Reports reports;
  // A multiset, so that a call arriving twice is seen as two.
  std::multiset<std::string> frame_calls;  // the kinds whose frame_call reached the native side
  PageHost host;
  host.scripts = page_scripts_with_key();
  // Goes last because probe() reads window.__QUILLMERE__ as soon as it runs.
  host.scripts.push_back(probe(server.port()));
  // Plays the native side. A wrong key is answered on the call's error id and anything else on its
  // callback id, which decides whether the page's promise rejects or resolves. Calls are recorded
  // only after the key check.
  auto answer = [&](const std::string& text) {
    const Json message = Json::parse(text, nullptr, false);
    if (!message.is_object() || message.value("invokeKey", "") != kKey) {
      return Json{{"id", message.value("error", Json())}, {"payload", "invalid invoke key"}}.dump();
    }
    const Json payload = message.value("payload", Json::object());
    if (message.value("cmd", "") == "report") reports.add(payload.value("what", Json()));
    if (message.value("cmd", "") == "frame_call") frame_calls.insert(payload.value("kind", ""));
    return Json{{"id", message.value("callback", Json())}, {"payload", nullptr}}.dump();
  };
  WebKitUserContentManager* content = gtk::make_page_content(
      host, [&](const std::string& text, const std::function<void(const std::string&)>& reply) { reply(answer(text)); });

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Both the context and the content manager can be given to a web view only at construction,
  // hence g_object_new with properties.
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, nullptr));
  // The view holds its own reference by now, so the test gives up the one it had.
  g_object_unref(content);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), gtk::page_url("index.html").c_str());

  // The loop runs until every frame and the top document have reported.
  std::thread waiter([&] {
    // Waits on a second thread because gtk_main() occupies this one. After 60 seconds the loop is
    // ended anyway, and the checks below name the kind that did not report.
    reports.wait_until([](const std::vector<Json>& all) {
      int frames = 0;
      bool top = false;
      for (const auto& r : all) {
        frames += r.value("step", "") == "frame";
        top = top || r.value("step", "") == "top";
      }
      return frames >= 4 && top;
    }, std::chrono::seconds(60));
    // GTK may be used only from the thread of its loop, so the quit is queued to run there. Queued
    // before gtk_main() has begun, it still takes effect once the loop runs.
    g_idle_add([](gpointer) -> gboolean {
      gtk_main_quit();
      return G_SOURCE_REMOVE;
    }, nullptr);
  });
  gtk_main();
  waiter.join();
  gtk_widget_destroy(window);

  std::map<std::string, Json> by_kind;
  Json top;
  for (const auto& r : reports.all()) {
    if (r.value("step", "") == "frame") by_kind[r.value("kind", "")] = r;
    if (r.value("step", "") == "top") top = r;
  }
  EXPECT_EQ(top.value("outcome", ""), "answered") << top;
  for (const std::string kind : {"srcdoc", "data", "http", "other-host"}) {
    ASSERT_TRUE(by_kind.count(kind)) << kind << " never reported";
    EXPECT_EQ(by_kind[kind].value("outcome", ""), "no channel") << by_kind[kind];
    // The relay keeps the element of the top document's bridge; a frame of
    // the same origin cannot slip in one of its own.
    EXPECT_NE(by_kind[kind].value("relay", ""), "taken") << by_kind[kind];
  }
  // A srcdoc frame shares its parent's origin, so it can reach the parent's document and really
  // try the relay. dispatchEvent() returning true means that no listener took the event. This
  // keeps the check above from passing merely because every frame was "unreachable".
  EXPECT_EQ(by_kind["srcdoc"].value("relay", ""), "refused");
  // Exactly one call arrived, the top document's own. This is the native side's view, independent
  // of what the frames say about themselves.
  EXPECT_EQ(frame_calls, (std::multiset<std::string>{"top"}));
}

}  // namespace
}  // namespace fw
