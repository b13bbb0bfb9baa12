/*
 * Checks the coroutine that polls a call node about a ringing call and takes the ring down once
 * the node reports it ended or two minutes have passed. Nearly all of it runs on virtual time:
 * ring_watch is spawned on a ListenerWorld, advance() moves the clock, and FakeNode notes each
 * request and supplies the answer. The tests then compare the request times, whether the ring is
 * still live in the shared state, and the captured log lines. A ring is pushed into that state
 * before its watch is spawned, because a watch ends once its ring is not live.
 */
#include "ring_watch.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listener_fixture.h"
#include "stub_call_node.h"

namespace quillmere {
namespace {

using namespace std::chrono_literals;
using test::ListenerWorld;
using test::LogCapture;

// A 401 or 500 is built here too: it is still an answer from the node. An error Result stands for
// a failed transfer.
fw::Result<StatusAnswer> answer(long status, std::string reason, std::string body) {
  return StatusAnswer{status, std::move(reason), std::move(body)};
}
// The value is pasted into the JSON unescaped, so it must hold no quotes or backslashes. "ended"
// gives {"data":{"ring_status":"ended"}}.
fw::Result<StatusAnswer> ring_status(const std::string& value) {
  return answer(200, "OK", R"({"data":{"ring_status":")" + value + R"("}})");
}

// A call node as the watch sees it: every request is recorded and answered
// by `reply` after `delay` of virtual time.
struct FakeNode {
  struct Request {
    // Virtual seconds since the world began, so a request sent after advance(2s) has 2 here.
    double at;
    std::string url, token;
  };
  explicit FakeNode(ListenerWorld& w) : world(w) {}

  ListenerWorld& world;
  // Receives the request's zero-based number. The default answer, "active", settles nothing and so
  // keeps a watch polling.
  std::function<fw::Result<StatusAnswer>(std::size_t n)> reply = [](std::size_t) { return ring_status("active"); };
  Clock::duration delay = 0s;
  std::vector<Request> requests;

  std::vector<double> times() const {
    std::vector<double> out;
    for (const Request& r : requests) out.push_back(r.at);
    return out;
  }

  // Keeps no record of its own: the requests of every client made from one FakeNode end up in that
  // node's list, which must outlive the clients.
  class Client final : public StatusClient {
   public:
    explicit Client(FakeNode& node) : node_(node) {}
    asio::awaitable<fw::Result<StatusAnswer>> post(std::string url, std::string token) override {
      // Recorded before the delay, so a request still waiting for its answer already counts.
      node_.requests.push_back({node_.world.elapsed(), url, token});
      // Fixed before the coroutine can suspend, as another request may be appended during the
      // sleep and change the size.
      const std::size_t n = node_.requests.size() - 1;
      // With no delay the coroutine does not suspend here, and the answer arrives at the same
      // virtual instant as the request.
      if (node_.delay > 0s) co_await node_.world.clock->sleep(node_.delay);
      co_return node_.reply(n);
    }

   private:
    FakeNode& node_;
  };

  RingWatchEnv env() {
    RingWatchEnv e;
    e.clock = world.clock;
    // Captures this node by pointer, so the node must stay where it is for as long as a watch may
    // use the environment.
    e.make_client = [this](const fw::AppHandle&) -> fw::Result<std::unique_ptr<StatusClient>> {
      return std::unique_ptr<StatusClient>(std::make_unique<Client>(*this));
    };
    return e;
  }
};

struct RingWatch : ::testing::Test {
  ListenerWorld world;
  // Declared after the world it refers to, so it is built later and destroyed first.
  FakeNode node{world};
  LogCapture log{"quillmere_lib::ring_watch"};

  void watch(const IncomingRing& r) {
    world.state().push_ring(r);
    world.spawn(ring_watch(world.handle(), r, node.env()));
  }
  bool live(const std::string& id) { return world.state().is_ring_live(id); }
};

TEST(RingStatusUrl, DropsEveryTrailingSlashOfTheNode) {
  for (const char* node : {"https://node.example", "https://node.example/", "https://node.example//"}) {
    EXPECT_EQ(ring_status_url(node, "r-1"), "https://node.example/call-logs/r-1/ack") << node;
  }
  // A path that is part of the node's address is kept; only the slashes at its end go.
  EXPECT_EQ(ring_status_url("http://node.example/base/", "r"), "http://node.example/base/call-logs/r/ack");
}

// The ring id is one path segment, whatever it holds: it can never turn
// the authorised POST into a request for another path or carry a query.
TEST(RingStatusUrl, TheRingIdIsOnePathSegment) {
  // Letters, digits and "-._~" stay as they are, and every other byte becomes %XX, so the two
  // bytes of an accented e give %C3%A9. An id of dots alone is encoded as well, because URL
  // handling resolves "." and ".." segments: /call-logs/../ack would become /ack. In
  // "../../internal" the dots may stay, since the encoded slashes keep them from being a segment
  // of their own.
  const std::pair<const char*, const char*> cases[] = {
      {"9f1c-AZ_az.09~", "9f1c-AZ_az.09~"},
      {"../../internal/admin/x?y=", "..%2F..%2Finternal%2Fadmin%2Fx%3Fy%3D"},
      {"..", "%2E%2E"},
      {".", "%2E"},
      {"...", "%2E%2E%2E"},
      {"a b#c%d", "a%20b%23c%25d"},
      {"\xC3\xA9\\", "%C3%A9%5C"},
  };
  for (const auto& [id, segment] : cases) {
    EXPECT_EQ(path_segment(id), segment) << id;
    EXPECT_EQ(ring_status_url("https://node.example", id),
              std::string("https://node.example/call-logs/") + segment + "/ack")
        << id;
  }
}

TEST_F(RingWatch, ActiveRingIsTakenDownAfterTwoMinutes) {
  world.sign_in("tok");
  watch(test::ring("r1", "https://node.example//"));
  // One second short of the limit, with the default "active" answer to each poll.
  world.advance(119s);
  EXPECT_TRUE(live("r1"));
  ASSERT_EQ(node.requests.size(), 59u);  // at 2, 4, ..., 118 s
  EXPECT_DOUBLE_EQ(node.requests.front().at, 2);
  EXPECT_DOUBLE_EQ(node.requests.back().at, 118);
  EXPECT_EQ(node.requests.front().url, "https://node.example/call-logs/r1/ack");
  EXPECT_EQ(node.requests.front().token, "tok");

  // At 120 s both the limit and what would be the 60th poll fall due.
  world.advance(1s);
  EXPECT_FALSE(live("r1"));
  EXPECT_EQ(node.requests.size(), 59u) << "the limit comes before the poll";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"info ring r1 is over; taking it down"}));
  const auto calls = world.app.backend->calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "incoming-call.hide"), calls.end()) << "toast refreshed";
  world.advance(10s);
  EXPECT_EQ(node.requests.size(), 59u);
  // A watch that was still sleeping would have left a deadline on the clock.
  EXPECT_FALSE(world.clock->next_deadline()) << "the watch has ended";
}

TEST_F(RingWatch, EndedOnTheFirstPollTakesTheRingDownAtTwoSeconds) {
  world.sign_in();
  node.reply = [](std::size_t) { return ring_status("ended"); };
  watch(test::ring("r1"));
  // This ring has no watch. It shows that ending r1 leaves other waiting rings alone.
  world.state().push_ring(test::ring("r2"));
  // One millisecond before the first poll, which pins the start of polling to exactly 2 s.
  world.advance(1999ms);
  EXPECT_TRUE(live("r1"));
  world.advance(1ms);
  EXPECT_FALSE(live("r1"));
  EXPECT_EQ(test::waiting_ids(world.state()), (std::vector<std::string>{"r2"}));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"info ring r1 is over; taking it down"}));
}

TEST_F(RingWatch, UnsettledAnswersAreLoggedAndPollingGoesOn) {
  struct Case {
    const char* name;
    fw::Result<StatusAnswer> reply;
    std::string line;  // empty: none
  };
  const Case cases[] = {
      {"transport failure", fw::err("Connection refused"), "warning ring check for r1 failed: Connection refused"},
      {"401", answer(401, "Unauthorized", "{}"), "warning ring check for r1 answered 401 Unauthorized"},
      {"500", answer(500, "Internal Server Error", ""), "warning ring check for r1 answered 500 Internal Server Error"},
      {"body without data", answer(200, "OK", "{}"), "warning ring check for r1 unreadable: "},
      {"not JSON", answer(200, "OK", "<html>"), "warning ring check for r1 unreadable: "},
      {"another status text", ring_status("ringing"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, so its clock starts at zero and its ring is untouched by the
    // case before.
    ListenerWorld w;
    FakeNode n{w};
    LogCapture lines{"quillmere_lib::ring_watch"};
    n.reply = [&c](std::size_t) { return c.reply; };
    w.sign_in();
    w.state().push_ring(test::ring("r1"));
    w.spawn(ring_watch(w.handle(), test::ring("r1"), n.env()));
    // Long enough for the polls at 2, 4 and 6 s. Three warnings are then expected, one per failed
    // poll, so repeated failures are not merged into one line.
    w.advance(7s);
    EXPECT_EQ(n.times(), (std::vector<double>{2, 4, 6}));
    EXPECT_TRUE(w.state().is_ring_live("r1"));
    const auto got = lines.lines();
    ASSERT_EQ(got.size(), c.line.empty() ? 0u : 3u);
    // Compares the start of the line only, because the parser's own message follows "unreadable:
    // ".
    for (const std::string& line : got) EXPECT_EQ(line.substr(0, c.line.size()), c.line);
  }
}

TEST_F(RingWatch, SlowAnswersKeepTwoSecondsBetweenPolls) {
  world.sign_in();
  node.delay = 5s;  // as a node that runs into the client's time-out
  node.reply = [](std::size_t) { return fw::Result<StatusAnswer>(fw::err("Timeout was reached")); };
  watch(test::ring("r1"));
  world.advance(30s);
  // The two-second pause begins when the answer arrives, not when the request was sent: 2 + 5 + 2
  // = 9, then 16 and so on. Requests of one watch therefore never overlap.
  EXPECT_EQ(node.times(), (std::vector<double>{2, 9, 16, 23, 30}));
}

TEST_F(RingWatch, EndsSilentlyOnceTheRingIsNoLongerLive) {
  world.sign_in();
  watch(test::ring("r1"));
  world.advance(4s);
  ASSERT_EQ(node.requests.size(), 2u);
  // Removed at 4 s while the watch sleeps. At its next wake-up it finds the ring gone and stops
  // without a request or a log line, as it took nothing down itself.
  ASSERT_TRUE(world.state().take_waiting_ring("r1"));  // declined
  world.advance(10s);
  EXPECT_EQ(node.requests.size(), 2u);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(world.clock->next_deadline()) << "the watch has ended";
}

TEST_F(RingWatch, AcceptedRingIsWatchedUntilThePageTakesIt) {
  world.sign_in();
  watch(test::ring("r1"));
  // Accepting moves the ring out of the waiting ones, yet it still counts as live, so the polls go
  // on.
  ASSERT_TRUE(world.state().accept_waiting_ring("r1"));
  world.advance(6s);
  EXPECT_EQ(node.times(), (std::vector<double>{2, 4, 6}));
  // Taken at 6 s, so the wake-up at 8 s sends nothing and the count stays at three.
  ASSERT_TRUE(world.state().take_accepted());
  world.advance(10s);
  EXPECT_EQ(node.requests.size(), 3u);
}

TEST_F(RingWatch, NoPollsWithoutCredentialsButTheLimitHolds) {
  watch(test::ring("r1"));
  world.advance(60s);
  // Credentials that are present but disabled count as none: still no request is sent.
  world.sign_in("tok", /*enabled=*/false);
  world.advance(59s);
  EXPECT_TRUE(node.requests.empty());
  EXPECT_TRUE(live("r1"));
  // The two minutes run from the start of the watch, 60 + 59 + 1 s, whether or not it could poll.
  world.advance(1s);
  EXPECT_FALSE(live("r1"));

  // Signed out while polling: the rings are cleared, nothing more is sent.
  ListenerWorld w;
  FakeNode n{w};
  w.sign_in();
  w.state().push_ring(test::ring("r2"));
  w.spawn(ring_watch(w.handle(), test::ring("r2"), n.env()));
  w.advance(2s);
  // The temporary from lock() ends with this statement, so it is no longer held when clear_rings
  // runs.
  w.state().session.lock()->creds.reset();
  w.state().clear_rings(w.handle());
  w.advance(10s);
  EXPECT_EQ(n.requests.size(), 1u);
  EXPECT_FALSE(w.clock->next_deadline()) << "the watch has ended";
}

// Plain http is only for this computer (the local stand-in's node); to any
// other host the token would cross the network readable, so the watch ends
// before its first request.
TEST(RingWatchNode, PlainHttpToAnotherHostEndsTheWatchUnsent) {
  struct Case {
    const char* node;
    bool polled;
  };
  const Case cases[] = {
      {"https://node.example", true},     {"http://127.0.0.1:4010", true}, {"http://localhost:4010/", true},
      {"http://[::1]:4010", true},        {"http://node.example", false},  {"HTTP://node.example//", false},
      {"http://10.0.0.7:4010", false},    {"http://127.0.0.1.example", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    ListenerWorld w;
    FakeNode n{w};
    LogCapture lines{"quillmere_lib::ring_watch"};
    w.sign_in();
    w.state().push_ring(test::ring("r1", c.node));
    w.spawn(ring_watch(w.handle(), test::ring("r1", c.node), n.env()));
    // Time for two polls, at 2 and 4 s, where the node is allowed.
    w.advance(4s);
    EXPECT_EQ(n.requests.size(), c.polled ? 2u : 0u);
    if (c.polled) {
      EXPECT_TRUE(lines.lines().empty());
      continue;
    }
    ASSERT_EQ(lines.lines().size(), 1u);
    // rfind with position 0 matches only at the start of the line, so this is a starts-with test
    // and the text after "http to " is left open.
    EXPECT_EQ(lines.lines()[0].rfind("warning ring watch for r1 not started: refusing to send the token over plain "
                                     "http to ",
                                     0),
              0u)
        << lines.lines()[0];
    EXPECT_FALSE(w.clock->next_deadline()) << "the watch has ended";
    EXPECT_TRUE(w.state().is_ring_live("r1")) << "the ring itself stays for the service to withdraw";
  }
}

// Four rings from four nodes, three of which have stopped answering: the
// fourth node's "ended" still takes its ring down within the first poll,
// while the other three requests are still waiting for their nodes. Real
// libcurl transfers to loopback nodes; the watches' own time is virtual.
TEST(RingWatchNode, NodesThatHangHoldUpNoOtherWatch) {
  test::StubCallNode hanging[3] = {test::StubCallNode(std::nullopt), test::StubCallNode(std::nullopt),
                                   test::StubCallNode(std::nullopt)};
  test::StubCallNode answering(R"({"data":{"ring_status":"ended"}})");
  ListenerWorld world;
  LogCapture log{"quillmere_lib::ring_watch"};
  world.sign_in();
  // make_client keeps its default here, which is what brings in the real transfers.
  RingWatchEnv env;
  env.clock = world.clock;
  const IncomingRing rings[] = {test::ring("r1", hanging[0].url()), test::ring("r2", hanging[1].url()),
                                test::ring("r3", hanging[2].url()), test::ring("r4", answering.url())};
  for (const IncomingRing& r : rings) {
    world.state().push_ring(r);
    world.spawn(ring_watch(world.handle(), r, env));
  }
  // Brings all four watches to their first poll. Virtual time then stands still, so no second poll
  // and no limit can interfere.
  world.advance(2s);

  // Run the transfers in real time (a few milliseconds on loopback; the
  // hanging nodes would hold a shared pool for their 5 s time-out).
  auto all_asked = [&] {
    return std::all_of(std::begin(hanging), std::end(hanging), [](auto& node) { return !node.targets().empty(); });
  };
  // Real time, and shorter than the 5 s time-out: if the hanging nodes did block the fourth, the
  // loop would give up first and the test would fail.
  const auto give_up = std::chrono::steady_clock::now() + 3s;
  // Waits for the hanging nodes as well, since r4 may be finished before their requests have
  // arrived, and the counts below need them.
  while ((world.state().is_ring_live("r4") || !all_asked()) && std::chrono::steady_clock::now() < give_up) {
    // An io_context that has stopped or run out of work returns from run_for at once until it is
    // restarted.
    world.io.restart();
    world.io.run_for(10ms);
  }
  EXPECT_FALSE(world.state().is_ring_live("r4"));
  EXPECT_DOUBLE_EQ(world.elapsed(), 2) << "taken down within the first poll";
  EXPECT_EQ(test::waiting_ids(world.state()), (std::vector<std::string>{"r1", "r2", "r3"}));
  EXPECT_EQ(answering.targets(), (std::vector<std::string>{"/call-logs/r4/ack"}));
  for (const auto& node : hanging) EXPECT_EQ(node.targets().size(), 1u) << "each hanging node was asked at once";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"info ring r4 is over; taking it down"}));
}

TEST_F(RingWatch, ClientThatCannotBeBuiltEndsTheWatch) {
  RingWatchEnv env = node.env();
  env.make_client = [](const fw::AppHandle&) -> fw::Result<std::unique_ptr<StatusClient>> {
    return fw::err("no handle");
  };
  world.sign_in();
  world.state().push_ring(test::ring("r1"));
  world.spawn(ring_watch(world.handle(), test::ring("r1"), env));
  // The line is there before the clock has moved, so the client is built ahead of the first wait.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"error ring watch for r1 not started: no handle"}));
  // Well past the two-minute limit: a watch that never started does not take the ring down either.
  world.advance(200s);
  EXPECT_TRUE(live("r1"));
}

}  // namespace
}  // namespace quillmere
