/*
 * Checks that sockets opened for Asio and for libcurl carry the close-on-exec flag, so that a
 * program started with exec does not inherit them. The tests get a socket from the helpers and
 * pass its descriptor to closes_on_exec, which asks the kernel. The local connect runs the
 * coroutine to its end on the caller's io_context, which keeps the tests synchronous.
 */
#include "cloexec_socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

bool closes_on_exec(int fd) {
  const int flags = ::fcntl(fd, F_GETFD);
  // A failed fcntl gives -1, which has every bit set, so the sign is checked before the flag.
  return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

std::optional<std::string> connect(asio::io_context& io, boost::beast::tcp_stream& stream, unsigned short port) {
  tcp::resolver resolver(io);
  const auto endpoints = resolver.resolve("127.0.0.1", std::to_string(port));
  // Success is nullopt, so the outcome starts as a text: a coroutine that did not finish then
  // reads as a failure.
  std::optional<std::string> outcome = std::string("not run");
  asio::co_spawn(io, connect_cloexec(stream, endpoints), [&](std::exception_ptr e, std::optional<std::string> r) {
    if (e) std::rethrow_exception(e);
    outcome = std::move(r);
  });
  // A context that ran out of work stays stopped. Without the restart, a second connect on the
  // same context would return without running anything.
  io.restart();
  io.run();
  return outcome;
}

TEST(CloexecSocket, OpenedSocketsCloseOnExec) {
  asio::io_context io;
  for (const tcp& protocol : {tcp::v4(), tcp::v6()}) {
    tcp::socket socket(io);
    const auto failed = open_cloexec(socket, protocol);
    if (failed && protocol == tcp::v6()) continue;  // no IPv6 on this machine
    ASSERT_FALSE(failed) << *failed;
    EXPECT_TRUE(closes_on_exec(socket.native_handle()));
  }
}

TEST(CloexecSocket, ConnectsOnACloseOnExecSocketOrNamesTheFailure) {
  asio::io_context io;
  tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  const unsigned short open_port = acceptor.local_endpoint().port();

  boost::beast::tcp_stream stream(io);
  EXPECT_EQ(connect(io, stream, open_port), std::nullopt);
  ASSERT_TRUE(stream.socket().is_open());
  EXPECT_TRUE(closes_on_exec(stream.socket().native_handle()));

  // A port nobody listens on: the error's text, and no socket left open.
  acceptor.close();
  boost::beast::tcp_stream refused(io);
  const auto failure = connect(io, refused, open_port);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, "Connection refused");
  EXPECT_FALSE(refused.socket().is_open());
}

TEST(CloexecSocket, LibcurlSocketsCloseOnExec) {
  curl_sockaddr address{};
  address.family = AF_INET;
  address.socktype = SOCK_STREAM;
  address.protocol = IPPROTO_TCP;
  const curl_socket_t fd = open_curl_socket_cloexec(nullptr, CURLSOCKTYPE_IPCXN, &address);
  ASSERT_NE(fd, CURL_SOCKET_BAD);
  EXPECT_TRUE(closes_on_exec(fd));
  ::close(fd);
}

}  // namespace
}  // namespace quillmere
