// Listener sessions against WebSocket servers of the test's own on
// 127.0.0.1 (scripted_server.h), plain and over TLS.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/scoped_env.h"
#include "framework/temp_folder.h"
#include "listener_fixture.h"
#include "scripted_server.h"
#include "ws_listener.h"

namespace quillmere {

// Outcomes in failure messages as words, not bytes.
void PrintTo(const SessionEnd& end, std::ostream* os) {
  // Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
  // SessionEnd; inside the unnamed namespace below it would not be found.
  if (const auto* d = std::get_if<SessionEnd::Disconnected>(&end.value)) {
    *os << "Disconnected{\"" << d->reason << "\", authenticated=" << std::boolalpha << d->authenticated << "}";
  } else if (const auto* r = std::get_if<SessionEnd::Rejected>(&end.value)) {
    *os << "Rejected{\"" << r->reason << "\"}";
  } else {
    *os << "SessionChanged";
  }
}

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;
using test::kAccepted;
using test::ListenerWorld;
using test::LogCapture;
using test::read_text;
using test::ring_frame;
using test::ScriptedServer;
using test::send;
using test::ServerSocket;

// The credentials, app handle and starter are taken by value, so they live in the coroutine frame.
// `rx` and `out` are only pointed to and must outlive the task; run() sees to that by not
// returning before the io_context has run dry.
asio::awaitable<void> drive(SessionCreds creds, fw::AppHandle app, fw::watch::NotifyReceiver* rx,
                            RingWatchStarter start_watch, std::optional<SessionEnd>* out) {
  *out = co_await listener_session(std::move(creds), std::move(app), *rx, std::move(start_watch));
}

// Runs real sessions over real sockets, so the io_context runs in real time here and the manual
// clock is not advanced. `watched` records the id of each ring the session starts a watch for, and
// `on_watch` lets a test act at that very moment, in the middle of the session's handling of the
// frame.
struct Session : ::testing::Test {
  ListenerWorld world;
  LogCapture log{"quillmere_lib::ws_listener"};
  // Subscribed when the fixture is built, so a change notified before run() is still unseen when
  // the session starts.
  fw::watch::NotifyReceiver rx = world.state().session_changed.subscribe();
  std::vector<std::string> watched;
  std::function<void(const IncomingRing&)> on_watch = [](const IncomingRing&) {};

  // Runs one session to its end on the calling thread and returns its outcome. It blocks until the
  // io_context has no work left, so a session that never ended would hang the test; any other task
  // spawned on world.io has to finish as well.
  SessionEnd run(const std::string& base_url, const std::string& token = "tok") {
    std::optional<SessionEnd> end;
    RingWatchStarter starter = [this](const fw::AppHandle&, const IncomingRing& r) {
      watched.push_back(r.ring_id);
      on_watch(r);
    };
    asio::co_spawn(world.io, drive(SessionCreds{base_url, token}, world.handle(), &rx, starter, &end),
                   [](std::exception_ptr e) {
                     // Thrown from the completion handler, the exception leaves through io.run()
                     // and fails the test with its own message.
                     if (e) std::rethrow_exception(e);
                   });
    // A test may call run() several times. The previous run leaves the io_context stopped, and
    // without a restart the next run() would return at once.
    world.io.restart();
    world.io.run();
    EXPECT_TRUE(end.has_value());
    // The expectation above does not stop the function, so an empty result must still yield a
    // value to return.
    return end.value_or(SessionEnd{});
  }
};

SessionEnd lost(std::string reason, bool authenticated) {
  return SessionEnd{SessionEnd::Disconnected{std::move(reason), authenticated}};
}

// The rule works on the text and does not parse the URL: trailing slashes go, http turns into ws
// and https into wss wherever they stand, and /ws is added at the very end. So a URL inside a
// query is rewritten too, and another scheme passes through for the connect step to refuse.
TEST(WebsocketUrl, FollowsTheTextRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://api.example", "wss://api.example/ws"},
      {"http://127.0.0.1:8080", "ws://127.0.0.1:8080/ws"},
      {"https://api.example//", "wss://api.example/ws"},
      {"https://api.example/v1/", "wss://api.example/v1/ws"},
      {"https://api.example/?next=http://x", "wss://api.example/?next=ws://x/ws"},
      {"ftp://files.example", "ftp://files.example/ws"},
  };
  for (const auto& [base, url] : cases) EXPECT_EQ(websocket_url(base), url) << base;
}

// ws:// carries the token readable by anyone on the path: only to this
// computer (the local stand-in). Elsewhere the session ends before any
// connection is opened.
TEST_F(Session, ClearTextSocketOnlyToThisComputer) {
  // The reason names the bare host, without port, path or the brackets of an IPv6 address. A
  // private network address is refused like any other: it is not this computer.
  const std::pair<const char*, const char*> cases[] = {
      {"http://service.example", "connect: refusing to send the token over ws:// to service.example"},
      {"http://10.0.0.5:8080/api", "connect: refusing to send the token over ws:// to 10.0.0.5"},
      {"http://[2001:db8::1]:80", "connect: refusing to send the token over ws:// to 2001:db8::1"},
  };
  for (const auto& [base, reason] : cases) EXPECT_EQ(run(base), lost(reason, false)) << base;
  // The session reports the refusal through its outcome alone; logging it is left to the caller.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Session, ServesRingsAfterTheAuthenticateReply) {
  std::string hello;
  // The script runs on the server's thread while run() drives the client on this one. One
  // connection carries every kind of frame, so it also shows that none of them ends the session
  // before the server closes it.
  ScriptedServer server([&](ServerSocket& ws) {
    hello = read_text(ws);
    send(ws, ring_frame("r0"));  // before the reply: lost
    send(ws, kAccepted);
    ws.binary(true);
    ws.write(asio::buffer(std::string("\x01\x02", 2)));
    send(ws, "not json");
    send(ws, "{\"type\":\"x\",\"sdp\":\"a=ice-pwd:s3cr3t-pwd\n\"}");  // a raw line break
    send(ws, ring_frame("r1"));
    send(ws, ring_frame("r1"));  // still waiting: logged, not watched again
    send(ws, R"({"type":"ring_canceled","ring_id":"nobody"})");
    send(ws, ring_frame("r2"));
    send(ws, R"({"type":"ring_canceled","ring_id":"r2"})");
    send(ws, R"({"type":"authenticate","success":false})");  // a second reply is ignored
    send(ws, R"({"type":"pong"})");
    ws.close(websocket::close_code::normal);
  });
  EXPECT_EQ(run(server.base_url()), lost("socket closed", true));
  // Joining puts the server thread's write to `hello` before the read below.
  server.join();

  EXPECT_EQ(hello, R"({"type":"authenticate","token":"tok"})");
  // r0 came before the reply and r2 was canceled, so only r1 still waits. The watch list keeps r2,
  // because a watch starts when the ring arrives.
  EXPECT_EQ(test::waiting_ids(world.state()), (std::vector<std::string>{"r1"}));
  EXPECT_EQ(watched, (std::vector<std::string>{"r1", "r2"}));
  auto lines = log.lines();
  // The binary frame, the cancel for an unknown ring, the second reply and the pong leave no line.
  // The count also guards the indexing below.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "info ring listener authenticated");
  // Positions count from 0. The "n" could still begin null, so the error is at the "o", byte 1.
  EXPECT_EQ(lines[1], "warning ignoring unparsable frame: syntax error while parsing value - invalid literal at byte 1");
  // The frame's text never reaches the log, a secret in it included.
  EXPECT_EQ(lines[2].rfind("warning ignoring unparsable frame: syntax error while parsing value - invalid string: ", 0),
            0u)
      << lines[2];
  // The line break is at byte 39: 12 characters up to and including the first comma, 7 more
  // through the quote that opens the sdp value, then 20 of its text.
  EXPECT_THAT(lines[2], ::testing::EndsWith(" at byte 39"));
  EXPECT_THAT(lines[2], ::testing::Not(::testing::HasSubstr("s3cr3t")));
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
            (std::vector<std::string>{"info incoming ring r1", "info incoming ring r1", "info incoming ring r2",
                                      "info ring r2 canceled"}));
}

TEST_F(Session, RefusalReasons) {
  // A reply without a success field counts as a refusal. Each error is written as code and detail,
  // joined by commas; the title is not used, and a missing detail leaves nothing after the colon.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type":"authenticate"})", "no reason given"},
      {R"({"type":"authenticate","success":false,"errors":[]})", "no reason given"},
      {R"({"type":"authenticate","success":false,"errors":[{"code":"A","title":"T","detail":"x"},{"code":"B","detail":"y"}]})",
       "A: x, B: y"},
      {R"({"type":"authenticate","success":false,"errors":[{"code":"C"}]})", "C: "},
  };
  for (const auto& [reply, reason] : cases) {
    SCOPED_TRACE(reply);
    ScriptedServer server([&](ServerSocket& ws) {
      read_text(ws);
      send(ws, reply);
      read_text(ws);  // until the client drops the socket
    });
    EXPECT_EQ(run(server.base_url()), SessionEnd{SessionEnd::Rejected{reason}});
    EXPECT_FALSE(world.state().send_outbound("x")) << "no queue before the token is accepted";
  }
}

TEST_F(Session, EndsBeforeTheReply) {
  ScriptedServer closes([](ServerSocket& ws) {
    read_text(ws);
    // A ring before the reply is neither taken as the reply nor kept. The session goes on waiting,
    // so the close that follows is reported as one during authentication.
    send(ws, ring_frame("r0"));
    ws.close(websocket::close_code::normal);
  });
  EXPECT_EQ(run(closes.base_url()), lost("socket closed during auth", false));
  EXPECT_TRUE(test::waiting_ids(world.state()).empty());
  EXPECT_TRUE(watched.empty());
}

TEST_F(Session, ConnectFailures) {
  // A port that nobody listens on.
  std::string refused;
  {
    asio::io_context io;
    // Port 0 lets the system pick a free port. The acceptor closes at the end of this block, which
    // leaves a port number with no listener behind it.
    tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
    refused = "http://127.0.0.1:" + std::to_string(probe.local_endpoint().port());
  }
  ScriptedServer plain([](ServerSocket&) {});
  // Replaces the leading "http" with "https", so the client starts a TLS handshake with a server
  // that speaks only plain WebSocket.
  const std::string tls_to_plain = "https" + plain.base_url().substr(4);
  // The three fail at different stages: the TCP connection, the scheme check and the TLS
  // handshake. The wording for the first and last comes from the system or the TLS library, so
  // only the prefix and the flag are compared.
  for (const std::string& base : {refused, std::string("ftp://files.example"), tls_to_plain}) {
    SCOPED_TRACE(base);
    SessionEnd end = run(base);
    auto* d = std::get_if<SessionEnd::Disconnected>(&end.value);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->reason.rfind("connect: ", 0), 0u) << d->reason;
    EXPECT_FALSE(d->authenticated);
  }
  EXPECT_EQ(run("ftp://files.example"), lost("connect: unsupported URL scheme", false));
}

// Queues a frame through the shell state as soon as a session publishes its
// queue, the way the reject_ring command does.
asio::awaitable<void> send_when_published(AppState* state, std::string text) {
  // The task shares the session's thread, so it has to yield between tries; a plain loop would
  // keep the session from ever publishing its queue. If no queue appeared, the retries would go on
  // and run() would not return.
  asio::steady_timer retry(co_await asio::this_coro::executor);
  while (!state->send_outbound(text)) {
    retry.expires_after(1ms);
    co_await retry.async_wait(asio::use_awaitable);
  }
}

TEST_F(Session, SendsQueuedFramesAndEndsOnASessionChange) {
  const std::string reject = encode_client_frame(ClientFrame{ClientFrame::RejectRing{"r9"}});
  std::string received;
  ScriptedServer server([&](ServerSocket& ws) {
    read_text(ws);
    send(ws, kAccepted);
    // The server holds r1 back until the queued frame has arrived. As r1 is what triggers the
    // session change, the frame is sure to be out before the session ends.
    received = read_text(ws);
    send(ws, ring_frame("r1"));
    read_text(ws);
  });
  on_watch = [this](const IncomingRing&) { world.state().notify_session_changed(); };
  // Nothing runs yet: the task starts together with the session when run() drives the io_context.
  asio::co_spawn(world.io, send_when_published(&world.state(), reject), asio::detached);
  EXPECT_EQ(run(server.base_url()), SessionEnd{SessionEnd::SessionChanged{}});
  server.join();
  EXPECT_EQ(received, reject);
  // Ending on a change leaves the waiting list alone; the session does not clear it.
  EXPECT_EQ(test::waiting_ids(world.state()), (std::vector<std::string>{"r1"}));
  EXPECT_FALSE(rx.has_changed()) << "the change that ended the session counts as seen";
}

TEST_F(Session, ChangeNotSeenBeforeServingEndsTheSessionAtOnce) {
  ScriptedServer server([](ServerSocket& ws) {
    read_text(ws);
    send(ws, kAccepted);
    send(ws, ring_frame("r1"));
    read_text(ws);
  });
  // The fixture's receiver was subscribed earlier, so this change is pending when the session
  // starts, and r1 must not be handled even though the server sends it.
  world.state().notify_session_changed();
  EXPECT_EQ(run(server.base_url()), SessionEnd{SessionEnd::SessionChanged{}});
  EXPECT_TRUE(test::waiting_ids(world.state()).empty());
}

// Signing out while the session waits for traffic: the change comes from
// another thread (the pages' command), ends the session and drops the socket.
TEST_F(Session, ChangeFromAnotherThreadWhileIdleEndsTheSessionAndDropsTheSocket) {
  // Both flags are atomic because they cross threads: the server's thread sets them, the signer
  // polls the first and the test reads the second.
  std::atomic<bool> served{false};
  std::atomic<bool> client_gone{false};
  ScriptedServer server([&](ServerSocket& ws) {
    read_text(ws);
    send(ws, kAccepted);
    served = true;
    try {
      // Blocks until the client's socket goes away, then throws. Without the drop the server would
      // stay here and the join below would hang.
      read_text(ws);
    } catch (const std::exception&) {
      client_gone = true;
    }
  });
  std::thread signer([&] {
    while (!served) std::this_thread::sleep_for(1ms);
    // Give the session time to reach its wait.
    std::this_thread::sleep_for(50ms);
    // The session is idle on the thread inside run(), with no frame coming, so this notification
    // alone has to wake it.
    world.state().notify_session_changed();
  });
  EXPECT_EQ(run(server.base_url()), SessionEnd{SessionEnd::SessionChanged{}});
  signer.join();
  // The server's thread must have finished before `client_gone` is read, as it sees the drop only
  // some time after run() returns.
  server.join();
  EXPECT_TRUE(client_gone);
}

TEST_F(Session, SessionChangeOutranksTheNextFrame) {
  ScriptedServer server([](ServerSocket& ws) {
    read_text(ws);
    send(ws, kAccepted);
    send(ws, ring_frame("a"));
    send(ws, ring_frame("c"));
    read_text(ws);
  });
  // The change arrives while "a" is being handled, when "c" may already be there to read. The
  // session must look at the change first, so "c" is neither listed nor watched.
  on_watch = [this](const IncomingRing&) { world.state().notify_session_changed(); };
  EXPECT_EQ(run(server.base_url()), SessionEnd{SessionEnd::SessionChanged{}});
  EXPECT_EQ(test::waiting_ids(world.state()), (std::vector<std::string>{"a"}));
  EXPECT_EQ(watched, (std::vector<std::string>{"a"}));
}

TEST_F(Session, QueuedFrameGoesOutBeforeTheNextFrameIsHandled) {
  const std::string reject = encode_client_frame(ClientFrame{ClientFrame::RejectRing{"a"}});
  std::mutex mu;
  std::condition_variable cv;
  bool server_got_reject = false;
  bool reject_before_c = false;
  ScriptedServer server([&](ServerSocket& ws) {
    read_text(ws);
    send(ws, kAccepted);
    send(ws, ring_frame("a"));
    send(ws, ring_frame("c"));
    // Both rings are sent before this read, so "c" can be ready at the client by the time the
    // handler of "a" queues the reject.
    const std::string got = read_text(ws);
    {
      std::lock_guard<std::mutex> lock(mu);
      server_got_reject = got == reject;
    }
    cv.notify_all();
    // Keeps the connection open until the client leaves; a close from this side could end the
    // session with another outcome.
    read_text(ws);
  });
  on_watch = [&](const IncomingRing& r) {
    if (r.ring_id == "a") {
      // A failed ASSERT returns only from this lambda, not from the test, so the session goes on.
      ASSERT_TRUE(world.state().send_outbound(reject));
    } else {
      // Had "c" been handled first, the reject would not be written yet.
      std::unique_lock<std::mutex> lock(mu);
      // This blocks the one thread that runs the session, so a reject not yet written could not go
      // out during the wait, and the result would be false after 5 s. The predicate also covers a
      // server that signalled before the wait began.
      reject_before_c = cv.wait_for(lock, 5s, [&] { return server_got_reject; });
      // Notified whether or not the wait succeeded, so that run() returns.
      world.state().notify_session_changed();
    }
  };
  EXPECT_EQ(run(server.base_url()), SessionEnd{SessionEnd::SessionChanged{}});
  EXPECT_TRUE(reject_before_c);
}

// TLS sessions against a server whose certificate comes from an authority of
// the test's own. The authority is trusted for the test only, through the
// environment OpenSSL looks the default verify paths up by; the system's
// folder of authorities is left out.
struct TlsSession : Session {
  // The order of these members matters: the files and the empty folder are created by initialisers
  // that use `folder` and the authorities, so those must be declared first.
  fw::test::TempFolder folder;
  test::TestAuthority authority{"Quillmere test authority"};
  test::TestAuthority stranger{"Unknown test authority"};
  const std::string trusted_file = write("trusted.pem", authority.cert_pem());
  const std::string stranger_file = write("stranger.pem", stranger.cert_pem());
  fw::test::ScopedEnv no_cert_dir{"SSL_CERT_DIR", make_folder("no-certs")};

  std::string write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = folder.path() / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone gets its path.
    std::ofstream(path) << text;
    return path.string();
  }
  std::string make_folder(const std::string& name) const {
    const std::filesystem::path path = folder.path() / name;
    std::filesystem::create_directory(path);
    return path.string();
  }
};

// How the server ends a served session: each is the end of the socket.
enum class ServerEnd { WebSocketClose, TlsShutdown, ConnectionDropped };

TEST_F(TlsSession, AuthenticatesAndServesOverAVerifiedConnection) {
  // One certificate names both the host and the address, so it fits each case below.
  const test::IssuedCert cert = authority.issue("DNS:localhost,IP:127.0.0.1");
  struct Case {
    const char* host;
    // The name the client sends in the TLS handshake; empty when it must send none.
    std::optional<std::string> server_name;
    ServerEnd ends;
    // Differs from case to case because they share one state: a ring that still waits is not
    // watched again, so a repeated id would not show up as the last one watched.
    const char* ring_id;
  };
  const Case cases[] = {
      {"localhost", "localhost", ServerEnd::WebSocketClose, "r1"},
      {"127.0.0.1", std::nullopt, ServerEnd::WebSocketClose, "r2"},  // an address is not sent as the server name
      {"localhost", "localhost", ServerEnd::TlsShutdown, "r3"},
      {"localhost", "localhost", ServerEnd::ConnectionDropped, "r4"},
  };
  // Has to be set before a session starts, since OpenSSL reads the variable when the default
  // verify paths are loaded.
  fw::test::ScopedEnv trusted("SSL_CERT_FILE", trusted_file);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " " + c.ring_id);
    std::string hello;
    test::TlsScriptedServer server(cert, [&](test::TlsServerSocket& ws) {
      hello = read_text(ws);
      send(ws, kAccepted);
      send(ws, ring_frame(c.ring_id));
      // The first way sends a WebSocket close frame. The second ends only the TLS layer, with no
      // close frame. The third closes the TCP socket with neither, which the TLS layer sees as a
      // truncated stream. The client must report all three alike.
      switch (c.ends) {
        case ServerEnd::WebSocketClose:
          ws.close(websocket::close_code::normal);
          break;
        case ServerEnd::TlsShutdown:
          ws.next_layer().shutdown();
          break;
        case ServerEnd::ConnectionDropped:
          beast::get_lowest_layer(ws).close();
          break;
      }
    });
    EXPECT_EQ(run(server.base_url(c.host)), lost("socket closed", true));
    server.join();
    EXPECT_EQ(server.server_name(), c.server_name);
    EXPECT_EQ(hello, R"({"type":"authenticate","token":"tok"})");
    // Rings from earlier cases are still waiting, so the list is searched for this one and not
    // compared as a whole.
    EXPECT_THAT(test::waiting_ids(world.state()), ::testing::Contains(c.ring_id));
    ASSERT_FALSE(watched.empty());
    EXPECT_EQ(watched.back(), c.ring_id);
  }
}

TEST_F(TlsSession, RefusesAPeerItCannotVerify) {
  struct Case {
    const char* what;
    std::string trust_file;
    const char* names;
    const char* host;
  };
  // Every certificate comes from `authority`. The first two cases fail because the client does not
  // trust it, the second pointing at a file that was never written. In the other three the issuer
  // is trusted and only the name is wrong: an address needs an IP entry that matches it, and a DNS
  // entry does not do.
  const Case cases[] = {
      {"an authority not trusted", stranger_file, "DNS:localhost,IP:127.0.0.1", "localhost"},
      {"no authority at all", (folder.path() / "missing.pem").string(), "DNS:localhost", "localhost"},
      {"another host name", trusted_file, "DNS:other.example", "localhost"},
      {"a host name for an address", trusted_file, "DNS:localhost", "127.0.0.1"},
      {"another address", trusted_file, "DNS:localhost,IP:127.0.0.2", "127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The trust changes between cases in one process, so it takes effect only if each session
    // loads the verify paths anew.
    fw::test::ScopedEnv trust("SSL_CERT_FILE", c.trust_file);
    test::TlsScriptedServer server(authority.issue(c.names), [](test::TlsServerSocket&) {});
    // The outcome is the same in all five cases; the reason does not tell an unknown issuer from a
    // wrong name.
    EXPECT_EQ(run(server.base_url(c.host)), lost("connect: certificate verify failed (SSL routines)", false));
    // The handshake result belongs to the server's thread, so it is read only once that thread is
    // done.
    server.join();
    EXPECT_FALSE(server.handshake_done()) << "the token must not reach an unverified peer";
  }
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace quillmere
