#include "calls/call_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calls/fake_media.h"
#include "framework/headless_app.h"
#include "shell_app.h"

namespace quillmere::calls {
namespace {

// The program makes its engine as it starts; the commands use that one and
// never make a second.
TEST(CallService, TheEngineMadeAtStartIsTheOneTheCommandsUse) {
  int made = 0;
  auto engine = std::make_shared<test::FakeEngine>();
  engine->support_value = MediaSupport{false, {"webrtcbin"}};
  auto service = std::make_shared<CallService>([&] {
    ++made;
    return engine;
  });
  auto app = fw::test::build_headless_app([&](fw::AppBuilder& b) { b.manage(service); });
  service->start_engine();
  service->start_engine();
  EXPECT_EQ(made, 1);
  auto support = service->legs(app.handle()).support();
  ASSERT_TRUE(support.ok());
  EXPECT_EQ(support.value(), (fw::Json{{"available", false}, {"missing", {"webrtcbin"}}}));
  EXPECT_EQ(made, 1);
}

TEST(CallService, WithoutAStartTheFirstCommandMakesTheEngine) {
  int made = 0;
  auto service = std::make_shared<CallService>([&] {
    ++made;
    return std::make_shared<test::FakeEngine>();
  });
  auto app = fw::test::build_headless_app([&](fw::AppBuilder& b) { b.manage(service); });
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(service->legs(app.handle()).support().ok());
  (void)service->legs(app.handle());
  EXPECT_EQ(made, 1);
}


// The shell on the headless backend with a fake media engine, its main page
// loaded (document 1).
struct PageCalls {
  std::shared_ptr<test::FakeEngine> engine = std::make_shared<test::FakeEngine>();
  int engines_made = 0;
  quillmere::test::ShellApp shell;

  PageCalls() {
    shell.make_engine = [this] {
      ++engines_made;
      return engine;
    };
    shell.backend().commit_document("main");
  }

  // A call command of the main page's document `document` (the one shown
  // now by default); its answer lands in `answer`, at once or later.
  void send(std::optional<fw::InvokeReply>& answer, const std::string& command, fw::Json args,
            std::optional<fw::DocumentNumber> document = std::nullopt) {
    fw::Invoke call = shell.page_call(command, std::move(args));
    if (document) call.document = *document;
    shell.handle().dispatch(call, [&answer](fw::InvokeReply reply) { answer = std::move(reply); });
  }
  fw::InvokeReply command(const std::string& command, fw::Json args, std::optional<fw::DocumentNumber> document = std::nullopt) {
    std::optional<fw::InvokeReply> answer;
    send(answer, command, std::move(args), document);
    return answer ? std::move(*answer) : fw::InvokeReply(fw::err("no answer yet"));
  }
  std::string open_leg() {
    auto reply = command("call_leg_open", {{"callId", "call-1"}});
    return reply.ok() ? reply.value()["legId"].get<std::string>() : "refused: " + reply.error();
  }
  bool leg_closed(std::size_t index) const { return engine->legs.at(index)->closed; }
};

// A main window held back by an Accept in the toast comes forward once the
// page's call connects, not before.
TEST(PageCalls, AWindowHeldByAnAcceptComesForwardWhenTheCallConnects) {
  PageCalls page;
  page.shell.state->push_ring(quillmere::test::ring("r1"));
  ASSERT_TRUE(page.shell.invoke("accept_ring", {{"ringId", "r1"}}, "incoming-call").ok());
  ASSERT_EQ(page.open_leg(), "leg-1");
  ASSERT_TRUE(page.command("call_leg_create_offer", {{"legId", "leg-1"}}).ok());
  page.engine->legs[0]->sink({LegEventKind::ConnectionState, "connecting"});
  EXPECT_FALSE(page.shell.window("main")->state().visible);

  page.engine->legs[0]->sink({LegEventKind::ConnectionState, "connected"});
  EXPECT_TRUE(page.shell.window("main")->state().visible);
  EXPECT_TRUE(page.shell.window("main")->state().focused);
}

const std::string kGone = "the page that sent this call command has gone";

struct PageGoneCase {
  const char* name;
  std::function<void(PageCalls&)> act;
  bool ends_the_call;
  // What a command of the page that opened the leg hears afterwards.
  std::string old_page_hears;
};

// A call belongs to the main window's page: whatever takes that page away
// ends it, its pipeline (microphone and speaker) closed; what leaves the
// page where it is (hiding the window, the toast's own page) does not.
TEST(PageCalls, TheMainPagesCallsEndWithItsDocument) {
  const PageGoneCase cases[] = {
      {"a reload or a navigation", [](PageCalls& p) { p.shell.backend().commit_document("main"); }, true, kGone},
      {"the web process ending", [](PageCalls& p) { p.shell.backend().end_page_process("main"); }, true, kGone},
      {"the session cleared", [](PageCalls& p) { ASSERT_TRUE(p.shell.invoke("clear_session").ok()); }, true,
       "no open call leg leg-1"},
      {"the main window destroyed",
       [](PageCalls& p) {
         p.shell.state->quitting = true;
         (void)p.shell.backend().request_close("main");
       },
       true, "no open call leg leg-1"},
      {"the main window hidden",
       [](PageCalls& p) { EXPECT_TRUE(p.shell.backend().request_close("main")); }, false, ""},
      {"a new page in the toast", [](PageCalls& p) { p.shell.backend().commit_document("incoming-call"); }, false, ""},
      {"the toast's web process ending",
       [](PageCalls& p) { p.shell.backend().end_page_process("incoming-call"); }, false, ""},
  };
  for (const PageGoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageCalls page;
    const fw::DocumentNumber opener = page.shell.handle().document_of("main");
    ASSERT_EQ(page.open_leg(), "leg-1");
    ASSERT_TRUE(page.command("call_leg_create_offer", {{"legId", "leg-1"}}).ok());

    c.act(page);

    EXPECT_EQ(page.leg_closed(0), c.ends_the_call);
    auto muted = page.command("call_leg_set_muted", {{"legId", "leg-1"}, {"muted", true}}, opener);
    if (c.ends_the_call) {
      EXPECT_EQ(page.engine->legs[0]->requests.back(), "close");
      ASSERT_FALSE(muted.ok());
      EXPECT_EQ(muted.error(), c.old_page_hears);
    } else {
      EXPECT_TRUE(muted.ok()) << muted.error();
    }
  }
}

// A leg the old page asked for and still being built when the page goes is
// closed as soon as it is built and never handed over; an open sent just
// before the page went, arriving after, builds nothing; the new page's own
// call works.
TEST(PageCalls, ALegOfAGonePageIsNeverHandedOver) {
  PageCalls page;
  const fw::DocumentNumber old_page = page.shell.handle().document_of("main");
  page.engine->hold_builds = true;
  std::optional<fw::InvokeReply> building;
  page.send(building, "call_leg_open", {{"callId", "call-1"}});
  ASSERT_FALSE(building.has_value());

  page.shell.backend().commit_document("main");
  page.engine->finish_builds();

  ASSERT_TRUE(building.has_value());
  ASSERT_FALSE(building->ok());
  EXPECT_EQ(building->error(), "the call leg was closed while it was built");
  ASSERT_EQ(page.engine->legs.size(), 1U);
  EXPECT_TRUE(page.leg_closed(0));

  auto late = page.command("call_leg_open", {{"callId", "call-1"}}, old_page);
  ASSERT_FALSE(late.ok());
  EXPECT_EQ(late.error(), kGone);
  EXPECT_EQ(page.engine->legs.size(), 1U);

  page.engine->hold_builds = false;
  const std::string leg = page.open_leg();
  EXPECT_EQ(leg, "leg-2");
  EXPECT_TRUE(page.command("call_leg_create_offer", {{"legId", leg}}).ok());
  EXPECT_FALSE(page.leg_closed(1));
}

// Pages come and go without calls all the time (every sign-in page load
// clears the session): that never starts the media engine.
TEST(PageCalls, PagesWithoutCallsStartNoEngine) {
  PageCalls page;
  page.shell.backend().commit_document("main");
  page.shell.backend().end_page_process("main");
  ASSERT_TRUE(page.shell.invoke("clear_session").ok());
  EXPECT_EQ(page.engines_made, 0);
  // A page loaded before the first call command still counts: the one gone
  // before it cannot open a leg.
  auto stale = page.command("call_leg_open", {{"callId", "call-1"}}, 1);
  ASSERT_FALSE(stale.ok());
  EXPECT_EQ(stale.error(), kGone);
  EXPECT_EQ(page.open_leg(), "leg-1");
}

}  // namespace
}  // namespace quillmere::calls
