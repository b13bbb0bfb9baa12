// Where the main window's view may go, on a real display: navigations stay
// within the pages' origin; https (and http on this computer), mail and phone
// addresses and requests for new windows go to the system browser (a stand-in `xdg-open` that writes
// down what it was given); every other address is dropped, frames included.
// A probe script in the pages performs what the test asks for through a
// shell event and reports every page that loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../../framework/gtk/navigation_policy.h"
#include "app_context.h"
#include "fw/app.h"
#include "page_probe.h"
#include "x11_probe.h"

namespace fw {
namespace {

using display_test::FrameworkLog;
using display_test::Reports;
using display_test::StubBrowser;
using display_test::TempFolder;
using gtk::NavigationChoice;

// Runs each address through the two decision functions directly, without a view: once as a
// navigation of the view or a frame in it, once as a request for a new window. Rows pair up in
// three ways only: Load with Drop, Browser with Browser, Drop with Drop. A new window therefore
// never loads anything in the shell, not even one of its own pages.
TEST(NavigationRules, KeepThePagesInTheirOriginAndSendOutsideAddressesToTheBrowser) {
  constexpr std::string_view origin = "quillmere://localhost";
  struct Case {
    std::string uri;
    NavigationChoice in_view, new_window;
  };
  const std::vector<Case> cases = {
      {"quillmere://localhost/", NavigationChoice::Load, NavigationChoice::Drop},
      {"quillmere://LOCALHOST/settings?tab=1#x", NavigationChoice::Load, NavigationChoice::Drop},
      {"quillmere://localhost:8080/", NavigationChoice::Drop, NavigationChoice::Drop},
      {"quillmere://other/index.html", NavigationChoice::Drop, NavigationChoice::Drop},
      {"quillmere://localhost@evil.example/", NavigationChoice::Drop, NavigationChoice::Drop},
      {"about:blank", NavigationChoice::Load, NavigationChoice::Drop},
      {"about:srcdoc", NavigationChoice::Load, NavigationChoice::Drop},
      {"about:config", NavigationChoice::Drop, NavigationChoice::Drop},
      {"data:text/html,<p>frame</p>", NavigationChoice::Load, NavigationChoice::Drop},
      {"blob:quillmere://localhost/5d3c", NavigationChoice::Load, NavigationChoice::Drop},
      {"blob:https://evil.example/5d3c", NavigationChoice::Drop, NavigationChoice::Drop},
      {"https://checkout.example/pay?session=1", NavigationChoice::Browser, NavigationChoice::Browser},
      {"HTTPS://status.example/", NavigationChoice::Browser, NavigationChoice::Browser},
      {"mailto:team@example.test", NavigationChoice::Browser, NavigationChoice::Browser},
      {"tel:+15550100201", NavigationChoice::Browser, NavigationChoice::Browser},
      {"http://127.0.0.1:8787/__billing/pay?session=cs_1", NavigationChoice::Browser, NavigationChoice::Browser},
      {"http://localhost:8787/", NavigationChoice::Browser, NavigationChoice::Browser},
      {"HTTP://LOCALHOST/", NavigationChoice::Browser, NavigationChoice::Browser},
      {"http://[::1]:8787/", NavigationChoice::Browser, NavigationChoice::Browser},
      {"http://127.255.0.9", NavigationChoice::Browser, NavigationChoice::Browser},
      {"http://127.0.0.1@evil.example/", NavigationChoice::Drop, NavigationChoice::Drop},
      {"http://127.0.0.1.evil.example/", NavigationChoice::Drop, NavigationChoice::Drop},
      {"http://localhost.evil.example/", NavigationChoice::Drop, NavigationChoice::Drop},
      {"http://128.0.0.1/", NavigationChoice::Drop, NavigationChoice::Drop},
      {"http://127.0.0.256/", NavigationChoice::Drop, NavigationChoice::Drop},
      {"http://127.1/", NavigationChoice::Drop, NavigationChoice::Drop},
      {"http:127.0.0.1/", NavigationChoice::Drop, NavigationChoice::Drop},
      {"http://example.test/", NavigationChoice::Drop, NavigationChoice::Drop},
      {"file:///etc/passwd", NavigationChoice::Drop, NavigationChoice::Drop},
      {"javascript:alert(1)", NavigationChoice::Drop, NavigationChoice::Drop},
      {"ftp://example.test/x", NavigationChoice::Drop, NavigationChoice::Drop},
      {"zoommtg://join?id=1", NavigationChoice::Drop, NavigationChoice::Drop},
      {"", NavigationChoice::Drop, NavigationChoice::Drop},
      {"no scheme", NavigationChoice::Drop, NavigationChoice::Drop},
  };
  // Expectations do not stop the loop, so one run lists every wrong row; the streamed address
  // tells which row it was.
  for (const auto& c : cases) {
    EXPECT_EQ(gtk::navigation_choice(c.uri, origin), c.in_view) << c.uri;
    EXPECT_EQ(gtk::new_window_choice(c.uri, origin), c.new_window) << c.uri;
  }
}

// Performs {how, uri, n} from the shell's "test:go" event: a navigation of
// the page ("location"), a frame ("frame"), or, on the next click (a user's
// gesture), window.open ("open") or a link with a target ("link").
constexpr const char* kProbe = R"js(
(function () {
  var api = window.__QUILLMERE__;
  var report = function (what) { return api.core.invoke("report", { what: what }); };
  var onClick = null;
  document.addEventListener("click", function (event) {
    var act = onClick;
    onClick = null;
    if (act) act(event);
  }, true);
  window.addEventListener("DOMContentLoaded", function () {
    report({ step: "loaded", href: location.href });
    api.event.listen("test:go", function (event) {
      var p = event.payload;
      if (p.how === "location") {
        location.href = p.uri;
      } else if (p.how === "frame") {
        var frame = document.createElement("iframe");
        frame.src = p.uri;
        document.body.appendChild(frame);
      } else if (p.how === "open") {
        onClick = function () { report({ step: "opened", n: p.n, gave: String(window.open(p.uri)) }); };
      } else if (p.how === "link") {
        var link = document.createElement("a");
        link.href = p.uri;
        link.target = "_blank";
        link.textContent = "link";
        link.style.cssText = "position:fixed;left:0;top:0;right:0;bottom:0;display:block";
        document.body.appendChild(link);
        onClick = function () { setTimeout(function () { link.remove(); }, 0); };
      }
      report({ step: "armed", n: p.n });
    }).then(function () { report({ step: "listening" }); });
  });
})();
)js";

// One request to the probe. `how` must be one of the four words the probe script compares against,
// and `expected` selects which signal the worker waits for after sending it.
struct Step {
  std::string how, uri;
  NavigationChoice expected;
};

// The test thread runs the main loop while a worker sends the steps one at a time and waits for
// each one's effect. The worker only records results; they are judged after it has been joined.
TEST(NavigationPolicy, TheMainViewStaysInThePagesOriginAndHandsOutsideAddressesToTheBrowser) {
  TempFolder pages;
  display_test::use_private_folders(pages);
  pages.write("index.html", "<!doctype html><html><head><title>index</title></head><body style=\"margin:0\"></body></html>");
  pages.write("next.html", "<!doctype html><html><head><title>next</title></head><body></body></html>");
  ::setenv("QM_PAGES_DIR", pages.path().c_str(), 1);
  StubBrowser browser;
  FrameworkLog log;

  // The order matters. The Load step comes last because it replaces the page whose listener serves
  // the steps, and the final check of the browser's list expects the addresses in this sequence.
  // Every Browser address is different, so finding one in that list cannot be the result of an
  // earlier step.
  const std::vector<Step> steps = {
      {"location", "https://checkout.example/pay?session=abc", NavigationChoice::Browser},
      {"location", "mailto:team@example.test", NavigationChoice::Browser},
      {"location", "tel:+15550100201", NavigationChoice::Browser},
      {"location", "http://127.0.0.1:18787/plain", NavigationChoice::Browser},
      {"location", "http://status.example/plain", NavigationChoice::Drop},
      {"location", "quillmere://other/index.html", NavigationChoice::Drop},
      {"frame", "http://status.example/frame", NavigationChoice::Drop},
      {"open", "https://status.example/opened", NavigationChoice::Browser},
      {"link", "https://status.example/linked", NavigationChoice::Browser},
      {"open", "http://status.example/plain-window", NavigationChoice::Drop},
      {"location", "/next.html", NavigationChoice::Load},
  };
  // Needs no lock: only the worker writes it, and the test reads it after the join.
  std::vector<std::pair<std::string, bool>> outcomes;  // uri, as expected
  Reports reports;

  Context context = quillmere::build_app_context();
  context.assets = nullptr;  // the fixture pages of QM_PAGES_DIR
  // Page scripts run in each page the view loads, which is how next.html comes to report itself as
  // loaded too.
  context.page_scripts.push_back(kProbe);
  context.config.windows.at(0).visible = true;

  AppBuilder builder(make_default_backend());
  // Returning no value leaves a command other than `report` to the framework; the null reply
  // settles the page's promise.
  builder.invoke_handler([&](const AppHandle&, const Invoke& call) -> std::optional<InvokeReply> {
    if (call.command != "report") return std::nullopt;
    reports.add(call.args.value("what", Json()));
    return InvokeReply(Json(nullptr));
  });
  // Declared outside the setup callback so that the test can join it. Setup itself has to return
  // promptly, since waiting there would hold up the loop that loads the page.
  std::thread worker;
  builder.setup([&](AppHandle& app) -> Result<void> {
    // The handle is copied because the callback's reference may not outlive setup; everything else
    // is captured by reference and lives until the join.
    worker = std::thread([&, app] {
      // An event sent before the page listens would be lost. If the report never comes, exit code
      // 1 makes the check after the run fail with its own message.
      if (reports.wait_for("listening").is_null()) {
        app.exit(1);
        return;
      }
      const std::string main_id = display_test::run_command("xdotool search --name '^Quillmere$' | head -n1");
      // Cuts the newline that ends the command's output; left in, it would split the click command
      // below in two.
      const std::string wid = main_id.substr(0, main_id.find('\n'));
      for (size_t n = 0; n < steps.size(); ++n) {
        const Step& step = steps[n];
        // Counts log lines instead of looking for one, because three steps drop an `http:` address
        // and leave identical lines. For `/next.html`, which has no colon, the whole text becomes
        // the scheme, but a Load step never uses the count.
        const auto dropped = [&] {
          const std::string scheme = step.uri.substr(0, step.uri.find(':'));
          const auto lines = log.lines();
          return std::count(lines.begin(), lines.end(), "info dropped a navigation to a `" + scheme + ":` address");
        };
        // Taken before the event is sent. Read later, it could already include this step's drop,
        // and the wait for a higher count would then run out.
        const auto dropped_before = dropped();
        (void)app.emit("test:go", Json{{"how", step.how}, {"uri", step.uri}, {"n", n}});
        // Reports pile up over the run, so the step number keeps an earlier step's `armed` from
        // matching. For `open` and `link` this report means the click action is in place, so the
        // click must not come sooner.
        reports.wait_for([&](const Json& r) { return r.value("step", "") == "armed" && r.value("n", -1) == int(n); });
        if (step.how == "open" || step.how == "link") {
          // A real pointer click supplies the user's gesture. The probe's link covers the whole
          // page, so the click lands on it wherever it falls.
          display_test::run_command("xdotool mousemove --window " + wid + " 200 280 click 1");
        }
        bool as_expected = false;
        switch (step.expected) {
          case NavigationChoice::Browser:
            as_expected = display_test::wait_for([&] {
              const auto opened = browser.opened();
              return std::find(opened.begin(), opened.end(), step.uri) != opened.end();
            });
            break;
          case NavigationChoice::Drop:
            as_expected = display_test::wait_for([&] { return dropped() > dropped_before; });
            break;
          case NavigationChoice::Load:
            // The relative `/next.html` is reported as a full address. The index page's own
            // `loaded` report carries a different one and cannot satisfy this wait; a null result
            // means that time ran out.
            as_expected = !reports
                               .wait_for([&](const Json& r) {
                                 return r.value("step", "") == "loaded" &&
                                        r.value("href", "") == "quillmere://localhost/next.html";
                               })
                               .is_null();
            break;
        }
        // A failed step is recorded too and the loop goes on, so one failure does not hide the
        // later ones.
        outcomes.emplace_back(step.uri, as_expected);
      }
      app.exit(0);
    });
    return {};
  });
  auto app = builder.build(std::move(context));
  ASSERT_TRUE(app.ok()) << app.error();
  auto code = app.value().run();
  // After the join no thread of the test touches the outcomes any more.
  worker.join();
  ASSERT_TRUE(code.ok()) << code.error();
  EXPECT_EQ(code.value(), 0) << "the pages never listened";

  for (const auto& [uri, ok] : outcomes) {
    EXPECT_TRUE(ok) << uri;
  }
  // Without this, a worker that left early would pass the loop above with nothing to check.
  EXPECT_EQ(outcomes.size(), steps.size());
  // The browser got the outside addresses, each once, and nothing else.
  EXPECT_EQ(browser.opened(),
            (std::vector<std::string>{"https://checkout.example/pay?session=abc", "mailto:team@example.test",
                                      "tel:+15550100201", "http://127.0.0.1:18787/plain",
                                      "https://status.example/opened", "https://status.example/linked"}));
  // No outside page ever loaded in the view; window.open made no window.
  std::vector<std::string> loaded;
  for (const auto& r : reports.all()) {
    if (r.value("step", "") == "loaded") loaded.push_back(r.value("href", ""));
    if (r.value("step", "") == "opened") {
      // The probe turns the return value of window.open into text, so a refused window reads
      // "null", a string and not a JSON null.
      EXPECT_EQ(r.value("gave", ""), "null") << r;
    }
  }
  // Comparing the full list in order also catches a page that loaded twice.
  EXPECT_EQ(loaded, (std::vector<std::string>{"quillmere://localhost/", "quillmere://localhost/next.html"}));
  // An address may carry a secret: only its scheme reaches the log.
  for (const auto& line : log.lines()) {
    // The text comes from the query of the first step's address, which is handed to the browser.
    EXPECT_EQ(line.find("session=abc"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace fw
