// The libcurl client against an HTTP server of the test's own on 127.0.0.1.
#include "ring_status_client.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <gtest/gtest.h>

#include "framework/scoped_env.h"
#include "ring_watch.h"

namespace quillmere {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// What the server saw of the one request it answers.
struct Seen {
  std::string method, target, authorization, content_type, body;
};

// Answers one request with `status`, `reason` and `body`; with `hang` it
// reads the request and never answers until the client goes away.
class OneShotServer {
 public:
  OneShotServer(unsigned status, std::string reason, std::string body, bool hang = false)
      : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
    thread_ = std::thread([this, status, reason = std::move(reason), body = std::move(body), hang] {
      try {
        tcp::socket socket(io_);
        acceptor_.accept(socket);
        beast::flat_buffer buffer;
        http::request<http::string_body> req;
        http::read(socket, buffer, req);
        seen_ = Seen{std::string(req.method_string()), std::string(req.target()),
                     std::string(req[http::field::authorization]), std::string(req[http::field::content_type]),
                     req.body()};
        if (hang) {
          char byte;
          socket.read_some(asio::buffer(&byte, 1));  // ends when the client closes
          return;
        }
        http::response<http::string_body> res;
        res.result(status);
        res.reason(reason);
        res.body() = body;
        res.prepare_payload();
        http::write(socket, res);
      } catch (const std::exception&) {
      }
    });
  }
  ~OneShotServer() { join(); }
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + path;
  }
  unsigned short port() const { return acceptor_.local_endpoint().port(); }
  const Seen& seen() const { return seen_; }

 private:
  asio::io_context io_;
  tcp::acceptor acceptor_;
  Seen seen_;
  std::thread thread_;
};

asio::awaitable<void> post_once(StatusClient* client, std::string url, std::optional<fw::Result<StatusAnswer>>* out) {
  *out = co_await client->post(std::move(url), "secret-token");
}

// One request through a fresh client, from a coroutine on an io_context.
fw::Result<StatusAnswer> post(const std::string& url, std::chrono::milliseconds timeout = 5s) {
  // The context outlives the client: the client's waits belong to it.
  asio::io_context io;
  auto client = make_curl_status_client(timeout);
  if (!client) return fw::err("client: " + client.error());
  std::optional<fw::Result<StatusAnswer>> out;
  asio::co_spawn(io, post_once(client.value().get(), url, &out), [](std::exception_ptr e) {
    if (e) std::rethrow_exception(e);
  });
  io.run();
  return out.value_or(fw::err("no answer"));
}

using fw::test::ScopedEnv;

struct NoProxies {
  ScopedEnv a{"http_proxy", std::nullopt}, b{"HTTP_PROXY", std::nullopt}, c{"https_proxy", std::nullopt},
      d{"HTTPS_PROXY", std::nullopt}, e{"ALL_PROXY", std::nullopt}, f{"all_proxy", std::nullopt},
      g{"NO_PROXY", std::nullopt}, h{"no_proxy", std::nullopt};
};

TEST(CurlStatusClient, PostsWithTheBearerTokenAndNoBody) {
  NoProxies clean;
  OneShotServer server(200, "OK", R"({"data":{"ring_status":"active"}})");
  auto answer = post(server.url("/call-logs/r1/ack"));
  server.join();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer.value().status, 200);
  EXPECT_EQ(answer.value().body, R"({"data":{"ring_status":"active"}})");
  EXPECT_EQ(server.seen().method, "POST");
  EXPECT_EQ(server.seen().target, "/call-logs/r1/ack");
  EXPECT_EQ(server.seen().authorization, "Bearer secret-token");
  EXPECT_EQ(server.seen().content_type, "");
  EXPECT_EQ(server.seen().body, "");
}

// The encoded ring id reaches the node as one segment: libcurl neither
// decodes it nor folds "%2E%2E" into a step up.
TEST(CurlStatusClient, TheRingIdArrivesAsOneSegment) {
  NoProxies clean;
  for (const char* id : {"../../internal/admin/x?y=", ".."}) {
    OneShotServer server(200, "OK", "{}");
    const std::string base = server.url("");
    auto answer = post(ring_status_url(base, id));
    server.join();
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(server.seen().target, "/call-logs/" + path_segment(id) + "/ack") << id;
  }
}

TEST(CurlStatusClient, ReportsTheStatusLineOfAFailure) {
  NoProxies clean;
  OneShotServer server(401, "Unauthorized", "{}");
  auto answer = post(server.url("/x"));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer.value().status, 401);
  EXPECT_EQ(answer.value().reason, "Unauthorized");
}

TEST(CurlStatusClient, TotalTimeOutEndsASilentRequest) {
  NoProxies clean;
  OneShotServer server(200, "OK", "", /*hang=*/true);
  auto answer = post(server.url("/x"), 300ms);
  EXPECT_FALSE(answer);
}

TEST(CurlStatusClient, ConnectionRefusedIsATransportError) {
  NoProxies clean;
  std::string url;
  {
    asio::io_context io;
    tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
    url = "http://127.0.0.1:" + std::to_string(probe.local_endpoint().port()) + "/x";
  }
  EXPECT_FALSE(post(url));
  EXPECT_FALSE(post("file:///etc/hostname")) << "only http and https";
}

// The upper-case HTTP_PROXY carries plain-http requests; NO_PROXY still
// exempts a host. The proxy sees the absolute URL as the request target.
TEST(CurlStatusClient, UpperCaseHttpProxyIsHonoured) {
  NoProxies clean;
  OneShotServer proxy(200, "OK", R"({"data":{"ring_status":"ended"}})");
  ScopedEnv via("HTTP_PROXY", "http://127.0.0.1:" + std::to_string(proxy.port()));
  auto answer = post("http://node.invalid/call-logs/r1/ack");
  proxy.join();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(proxy.seen().target, "http://node.invalid/call-logs/r1/ack");

  OneShotServer direct(200, "OK", "{}");
  ScopedEnv exempt("NO_PROXY", "127.0.0.1");
  auto bypassed = post(direct.url("/direct"));
  direct.join();
  ASSERT_TRUE(bypassed) << bypassed.error();
  EXPECT_EQ(direct.seen().target, "/direct");
}

// A loopback node is reached directly under every proxy variable: the proxy
// named is a closed port, so a request sent through it would fail.
TEST(CurlStatusClient, NoProxyCarriesALoopbackRequest) {
  std::string closed;
  {
    asio::io_context io;
    tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
    closed = "http://127.0.0.1:" + std::to_string(probe.local_endpoint().port());
  }
  for (const char* variable : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
    NoProxies clean;
    ScopedEnv via(variable, closed);
    for (const char* host : {"127.0.0.1", "localhost"}) {
      OneShotServer node(200, "OK", R"({"data":{"ring_status":"active"}})");
      auto answer = post("http://" + std::string(host) + ":" + std::to_string(node.port()) + "/call-logs/r1/ack");
      if (!answer) {  // the node still waits for its one request: end the wait
        asio::io_context io;
        tcp::socket poke(io);
        poke.connect({asio::ip::make_address("127.0.0.1"), node.port()});
      }
      node.join();
      ASSERT_TRUE(answer) << variable << " " << host << ": " << answer.error();
      EXPECT_EQ(node.seen().target, "/call-logs/r1/ack") << variable << " " << host;
      EXPECT_EQ(node.seen().authorization, "Bearer secret-token");
    }
  }
}

}  // namespace
}  // namespace quillmere
