// A call node of the test's own on 127.0.0.1: it records every request and
// either answers each with one fixed body or, as a node that has stopped
// answering, reads the request and then holds the connection open without a
// word until the client goes away. It serves any number of connections at
// once on a thread of its own.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace quillmere::test {

class StubCallNode {
 public:
  // Answers 200 with `body`; with none it hangs.
  explicit StubCallNode(std::optional<std::string> body)
      : body_(std::move(body)),
        acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}),
        url_("http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port())) {
    boost::asio::co_spawn(io_, accept_loop(), boost::asio::detached);
    thread_ = std::thread([this] { io_.run(); });
  }
  ~StubCallNode() {
    io_.stop();
    thread_.join();
  }
  StubCallNode(const StubCallNode&) = delete;
  StubCallNode& operator=(const StubCallNode&) = delete;

  // "http://127.0.0.1:<port>", the node's base URL.
  const std::string& url() const { return url_; }

  // The request targets seen so far, in order.
  std::vector<std::string> targets() const {
    std::lock_guard<std::mutex> lock(mu_);
    return targets_;
  }

 private:
  using tcp = boost::asio::ip::tcp;

  boost::asio::awaitable<void> accept_loop() {
    for (;;) {
      tcp::socket socket = co_await acceptor_.async_accept(boost::asio::use_awaitable);
      boost::asio::co_spawn(io_, serve(std::move(socket)), boost::asio::detached);
    }
  }

  boost::asio::awaitable<void> serve(tcp::socket socket) {
    namespace http = boost::beast::http;
    try {
      boost::beast::flat_buffer buffer;
      for (;;) {
        http::request<http::string_body> request;
        co_await http::async_read(socket, buffer, request, boost::asio::use_awaitable);
        {
          std::lock_guard<std::mutex> lock(mu_);
          targets_.emplace_back(request.target());
        }
        if (!body_) {
          char byte;
          co_await socket.async_read_some(boost::asio::buffer(&byte, 1), boost::asio::use_awaitable);
          co_return;  // the client gave up
        }
        http::response<http::string_body> response(http::status::ok, request.version());
        response.set(http::field::content_type, "application/json");
        response.body() = *body_;
        response.prepare_payload();
        response.keep_alive(request.keep_alive());
        co_await http::async_write(socket, response, boost::asio::use_awaitable);
      }
    } catch (const std::exception&) {
      // The client closed the connection.
    }
  }

  std::optional<std::string> body_;
  boost::asio::io_context io_;
  tcp::acceptor acceptor_;
  const std::string url_;
  mutable std::mutex mu_;
  std::vector<std::string> targets_;
  std::thread thread_;
};

}  // namespace quillmere::test
