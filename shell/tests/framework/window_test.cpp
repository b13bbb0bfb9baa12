/*
 * Exercises windows through the public handles and checks the result in the headless backend.
 * Calls go from an AppHandle or Window to the backend, which logs them and keeps a state and an
 * event list per window; the tests read these through app.backend and app.window(label). Events
 * run the other way: a test triggers focus, close or document changes on the backend, and the
 * single handler registered while the app is built records them. Handlers capture local variables
 * by reference, so those locals are declared before the app and outlive it.
 */
#include "fw/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "headless_app.h"

namespace fw {
namespace {

using test::build_headless_app;
using test::build_toast;

// "main" comes from the configured windows and exists before the toast is built, so it is listed
// first. An unknown label gives an empty optional, not an error.
TEST(WindowLookup, FindsWindowsByLabelInCreationOrder) {
  auto app = build_headless_app();
  ASSERT_TRUE(build_toast(app.handle()).ok());

  EXPECT_EQ(app.handle().get_window("main")->label(), "main");
  EXPECT_FALSE(app.handle().get_window("settings").has_value());
  auto windows = app.handle().windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].label(), "main");
  EXPECT_EQ(windows[1].label(), "incoming-call");
}

TEST(WindowBuilder, BuildsTheToastWithItsFlags) {
  auto app = build_headless_app();
  auto toast = build_toast(app.handle());
  ASSERT_TRUE(toast.ok());

  // This is the config as the backend received it, not the builder's own copy.
  const WindowConfig& config = app.window("incoming-call")->config();
  EXPECT_EQ(config.page, "incoming-call.html");
  EXPECT_EQ(config.title, "Incoming call");
  EXPECT_EQ(config.size, (LogicalSize{340, 132}));
  EXPECT_FALSE(config.resizable);
  EXPECT_FALSE(config.decorations);
  EXPECT_TRUE(config.transparent);
  EXPECT_TRUE(config.always_on_top);
  EXPECT_FALSE(config.visible);
  EXPECT_FALSE(config.focused);
  EXPECT_TRUE(config.skip_taskbar);
  EXPECT_FALSE(config.shadow);
  // build_toast sets neither of these two flags, so they check the builder's defaults.
  EXPECT_TRUE(config.maximizable);
  EXPECT_TRUE(config.minimizable);
  EXPECT_FALSE(toast.value().is_visible().value());
}

// The builder gets no title() call here; "Quillmere" is the product name that test_context sets.
TEST(WindowBuilder, AWindowWithoutTitleTakesTheProductName) {
  auto app = build_headless_app();
  ASSERT_TRUE(app.handle().window_builder("other", "other.html").build().ok());
  EXPECT_EQ(app.window("other")->config().title, "Quillmere");
}

TEST(WindowBuilder, ALabelInUseIsRefused) {
  auto app = build_headless_app();
  auto again = app.handle().window_builder("main", "index.html").build();
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error(), "a window with label `main` already exists");
}

TEST(WindowBuilder, AFailedBuildLeavesNoWindowAndTheNextBuildWorks) {
  auto app = build_headless_app();
  // The failure applies to one build. The second build_toast uses the same label and succeeds,
  // which also shows that the failed attempt did not keep the label.
  app.backend->fail_next_window("out of memory");
  auto failed = build_toast(app.handle());
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "out of memory");
  EXPECT_FALSE(app.handle().get_window("incoming-call").has_value());

  ASSERT_TRUE(build_toast(app.handle()).ok());
  EXPECT_TRUE(app.handle().get_window("incoming-call").has_value());
}

TEST(WindowOperations, ReachTheBackendInOrder) {
  auto app = build_headless_app();
  Window main = *app.handle().get_window("main");
  // Creating the window is logged too ("main.create"), and the comparison below covers the whole
  // log.
  app.backend->clear_calls();

  struct Case {
    std::function<Result<void>(const Window&)> op;
    std::string logged;
  };
  // The strings also fix the log's format: flags as true or false, fractions kept as in 921.6, and
  // an absent minimum size as "none".
  const std::vector<Case> cases = {
      {[](const Window& w) { return w.show(); }, "main.show"},
      {[](const Window& w) { return w.unminimize(); }, "main.unminimize"},
      {[](const Window& w) { return w.set_focus(); }, "main.set_focus"},
      {[](const Window& w) { return w.set_resizable(true); }, "main.set_resizable(true)"},
      {[](const Window& w) { return w.set_fullscreen(false); }, "main.set_fullscreen(false)"},
      {[](const Window& w) { return w.unmaximize(); }, "main.unmaximize"},
      {[](const Window& w) { return w.set_size({1152, 624}); }, "main.set_size(1152,624)"},
      {[](const Window& w) { return w.set_min_size(LogicalSize{921.6, 499.2}); }, "main.set_min_size(921.6,499.2)"},
      {[](const Window& w) { return w.set_min_size(std::nullopt); }, "main.set_min_size(none)"},
      {[](const Window& w) { return w.set_position({1564, 16}); }, "main.set_position(1564,16)"},
      {[](const Window& w) { return w.set_always_on_top(true); }, "main.set_always_on_top(true)"},
      {[](const Window& w) { return w.center(); }, "main.center"},
      {[](const Window& w) { return w.emit("ring:accepted", Json::object()); }, "main.emit(ring:accepted)"},
      {[](const Window& w) { return w.hide(); }, "main.hide"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_TRUE(c.op(main).ok()) << c.logged;
    expected.push_back(c.logged);
  }
  // Comparing complete lists catches a missing, extra or reordered call, which a search for single
  // entries would not.
  EXPECT_EQ(app.backend->calls(), expected);
}

TEST(WindowQueries, AnswerFromTheWindowsStateAndMayFail) {
  auto app = build_headless_app();
  Window main = *app.handle().get_window("main");
  // Writes the backend's state directly. The window is configured hidden and not resizable, so a
  // true answer below must come from this state and not from the config.
  app.window("main")->with_state([](headless::WindowState& s) {
    s.visible = true;
    s.focused = true;
    s.minimized = true;
    s.resizable = true;
  });
  EXPECT_TRUE(main.is_visible().value());
  EXPECT_TRUE(main.is_focused().value());
  EXPECT_TRUE(main.is_minimized().value());
  EXPECT_TRUE(main.is_resizable().value());

  app.window("main")->fail("is_focused", "no focus information");
  auto focused = main.is_focused();
  ASSERT_FALSE(focused.ok());
  EXPECT_EQ(focused.error(), "no focus information");

  const Monitor scaled{{0, 0}, {2880, 1560}, 1.5};
  app.backend->set_monitor(scaled);
  EXPECT_EQ(main.current_monitor(), scaled);
  // Unlike is_focused, current_monitor has no error to return: a failing backend looks the same to
  // the caller as having no monitor.
  app.window("main")->fail("current_monitor", "gone");
  EXPECT_EQ(main.current_monitor(), std::nullopt);
}

TEST(Emit, ReachesEveryWindowAndReportsAFailureAfterTryingAll) {
  auto app = build_headless_app();
  ASSERT_TRUE(build_toast(app.handle()).ok());
  const Json ring = {{"ring_id", "r1"}, {"caller_name", "Ada"}, {"caller_number", ""}, {"external_url", "https://n"}};

  ASSERT_TRUE(app.handle().emit("ring:accepted", ring).ok());
  for (const char* label : {"main", "incoming-call"}) {
    EXPECT_EQ(app.window(label)->events(), (std::vector<headless::EmittedEvent>{{"ring:accepted", ring}})) << label;
  }

  // The failure is set on "main", the window created first, so a loop in creation order that
  // stopped at the first error would miss the toast.
  app.window("main")->fail("emit", "page gone");
  auto sent = app.handle().emit("ring:incoming", ring);
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "page gone");
  // The list still holds the earlier "ring:accepted", so the new event is the last one.
  EXPECT_EQ(app.window("incoming-call")->events().back().event, "ring:incoming");
}

// A copy of the event fields that can be compared after the handler has returned. For close and
// destroy events, focused is expected to be false.
struct SeenEvent {
  std::string label;
  WindowEventKind kind;
  bool focused;
  bool operator==(const SeenEvent&) const = default;
};

TEST(WindowEvents, FocusChangesReachTheOneHandler) {
  std::vector<SeenEvent> seen;
  auto app = build_headless_app([&](AppBuilder& b) {
    b.on_window_event([&](const Window& w, const WindowEvent& e) { seen.push_back({w.label(), e.kind, e.focused}); });
  });
  app.backend->focus("main", true);
  app.backend->focus("main", false);
  EXPECT_EQ(seen, (std::vector<SeenEvent>{{"main", WindowEventKind::Focused, true},
                                          {"main", WindowEventKind::Focused, false}}));
  // The backend's own state follows the focus change as well as the handler.
  EXPECT_FALSE(app.window("main")->state().focused);
}

// The handler has no AppHandle parameter; it reaches managed state through the window it is given.
// One focus change must therefore record the Marker's 7 exactly once.
TEST(WindowEvents, TheHandlersWindowNamesItsApplication) {
  struct Marker {
    int value = 7;
  };
  std::vector<int> seen;
  auto app = build_headless_app([&](AppBuilder& b) {
    b.manage(std::make_shared<Marker>());
    b.on_window_event([&](const Window& w, const WindowEvent&) {
      if (auto handle = w.app_handle()) seen.push_back(handle->state<Marker>().value);
    });
  });
  app.backend->focus("main", true);
  EXPECT_EQ(seen, std::vector<int>{7});
  EXPECT_TRUE(app.handle().get_window("main")->app_handle().has_value());
}

// A Window does not keep its application alive. When the inner block ends the app is gone, and the
// kept handle reports that with an empty optional.
TEST(WindowHandles, NameNoApplicationOnceItIsGone) {
  std::optional<Window> kept;
  {
    auto app = build_headless_app();
    kept = app.handle().get_window("main");
  }
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->app_handle().has_value());
}

TEST(WindowEvents, APreventedCloseKeepsTheWindowAnOtherCloseDestroysIt) {
  std::vector<SeenEvent> seen;
  auto app = build_headless_app([&](AppBuilder& b) {
    b.on_window_event([&](const Window& w, const WindowEvent& e) {
      seen.push_back({w.label(), e.kind, e.focused});
      // Only "main" is held back, so the same handler covers both outcomes: "other" goes on to be
      // destroyed.
      if (e.kind == WindowEventKind::CloseRequested && w.label() == "main") {
        e.prevent_close();
        (void)w.hide();
      }
    });
  });
  ASSERT_TRUE(app.handle().window_builder("other", "other.html").build().ok());
  // Taken before the close, because the label can no longer be looked up afterwards.
  Window other = *app.handle().get_window("other");

  // request_close returns true when the handler prevented the close, and false when the window was
  // destroyed.
  EXPECT_TRUE(app.backend->request_close("main"));
  EXPECT_TRUE(app.handle().get_window("main").has_value());
  EXPECT_FALSE(app.window("main")->state().destroyed);

  EXPECT_FALSE(app.backend->request_close("other"));
  EXPECT_FALSE(app.handle().get_window("other").has_value());
  // The application has forgotten the label, but the backend still gives access to the destroyed
  // window's record.
  EXPECT_TRUE(app.window("other")->state().destroyed);
  // A handle that outlives its window gets an error naming the label from its operations.
  auto shown = other.show();
  ASSERT_FALSE(shown.ok());
  EXPECT_EQ(shown.error(), "window `other` was destroyed");

  // A destroyed window reports CloseRequested first and then Destroyed; "main" has no Destroyed
  // entry.
  EXPECT_EQ(seen, (std::vector<SeenEvent>{{"main", WindowEventKind::CloseRequested, false},
                                          {"other", WindowEventKind::CloseRequested, false},
                                          {"other", WindowEventKind::Destroyed, false}}));
}

// Every committed document and every end of the web process moves the
// window's document number on; focus and closing do not, and each window
// counts its own.
TEST(WindowEvents, EachWindowNumbersItsDocuments) {
  struct Seen {
    std::string label;
    WindowEventKind kind;
    DocumentNumber document;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  auto app = build_headless_app([&](AppBuilder& b) {
    b.on_window_event([&](const Window& w, const WindowEvent& e) { seen.push_back({w.label(), e.kind, e.document}); });
  });
  ASSERT_TRUE(app.handle().window_builder("other", "other.html").build().ok());
  // Zero means that no document has been committed yet. An unknown label gives zero too, as the
  // last check shows, so the number alone does not prove that a window exists.
  EXPECT_EQ(app.handle().document_of("main"), 0U);

  app.backend->commit_document("main");
  app.backend->commit_document("other");
  app.backend->focus("main", true);
  app.backend->commit_document("main");
  app.backend->end_page_process("main");
  app.backend->commit_document("main");
  EXPECT_FALSE(app.backend->request_close("other"));

  using K = WindowEventKind;
  // For "main" the commits and the process end count 1, 2, 3, 4, and the focus event in between
  // carries the current 1. "other" stays at 1 through its close, untouched by what happens to
  // "main".
  EXPECT_EQ(seen, (std::vector<Seen>{{"main", K::DocumentCommitted, 1},
                                     {"other", K::DocumentCommitted, 1},
                                     {"main", K::Focused, 1},
                                     {"main", K::DocumentCommitted, 2},
                                     {"main", K::PageProcessEnded, 3},
                                     {"main", K::DocumentCommitted, 4},
                                     {"other", K::CloseRequested, 1},
                                     {"other", K::Destroyed, 1}}));
  EXPECT_EQ(app.handle().document_of("main"), 4U);
  EXPECT_EQ(app.handle().document_of("nowhere"), 0U);
}

TEST(WindowEvents, WithoutAHandlerACloseIsNotPrevented) {
  auto app = build_headless_app();
  EXPECT_FALSE(app.backend->request_close("main"));
  EXPECT_FALSE(app.handle().get_window("main").has_value());
  // The label is free again.
  EXPECT_TRUE(app.handle().window_builder("main", "index.html").build().ok());
}

TEST(WindowOperations, FromAnotherThreadWaitForTheLoopsAnswer) {
  std::thread worker;
  // Starts as an error, so a worker that never stores an answer fails the check below.
  Result<bool> visible_after_show = Error{"not asked"};
  auto app = build_headless_app([&](AppBuilder& b) {
    b.setup([&](AppHandle& h) -> Result<void> {
      // The handle is captured by value because the setup parameter is a reference, while the
      // thread goes on after setup has returned.
      worker = std::thread([&, h] {
        Window main = *h.get_window("main");
        (void)main.show();
        // Expects true because show() has already taken effect when it returns, even though it was
        // called off the main thread.
        visible_after_show = main.is_visible();
        // Asked for last, so the loop is still there to answer the two calls before it; it then
        // lets run() return.
        h.exit(0);
      });
      return {};
    });
  });
  // The worker's calls are answered by this loop, so joining before run() would block for good.
  // The join afterwards also makes the stored result visible to this thread.
  ASSERT_TRUE(app.app.run().ok());
  worker.join();
  ASSERT_TRUE(visible_after_show.ok());
  EXPECT_TRUE(visible_after_show.value());
  // The loop's end takes the window off the screen.
  EXPECT_EQ(app.backend->calls(),
            (std::vector<std::string>{"main.create", "main.show", "main.is_visible", "main.hide"}));
}

}  // namespace
}  // namespace fw
