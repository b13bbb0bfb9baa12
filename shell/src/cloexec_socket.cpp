/*
 * Creates sockets with SOCK_CLOEXEC in the ::socket call itself, so no helper process started on
 * another thread can slip in before the flag is set. The connecting coroutine gets each socket
 * from the Asio helper; the libcurl callback makes the same system call and returns the bare
 * descriptor.
 */
#include "cloexec_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace quillmere {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

std::optional<std::string> open_cloexec(tcp::socket& socket, const tcp& protocol) {
  const int fd = ::socket(protocol.family(), SOCK_STREAM | SOCK_CLOEXEC, protocol.protocol());
  if (fd < 0) return std::system_category().message(errno);
  boost::system::error_code ec;
  socket.assign(protocol, fd, ec);
  // The Asio socket owns the descriptor only once assign succeeds; until then it must be closed
  // here or it leaks.
  if (ec) {
    ::close(fd);
    return ec.message();
  }
  return std::nullopt;
}

asio::awaitable<std::optional<std::string>> connect_cloexec(boost::beast::tcp_stream& stream,
                                                            const tcp::resolver::results_type& endpoints) {
  // The answer when the endpoint list is empty, since the loop then never replaces it.
  std::string last_error = boost::system::error_code(asio::error::host_not_found).message();
  for (const auto& entry : endpoints) {
    const tcp::endpoint endpoint = entry.endpoint();
    boost::system::error_code ignored;
    // assign refuses a socket that is already open, so the previous attempt's one goes first.
    stream.socket().close(ignored);
    if (auto failed = open_cloexec(stream.socket(), endpoint.protocol())) {
      last_error = *failed;
      continue;
    }
    auto [ec] = co_await stream.async_connect(endpoint, asio::as_tuple(asio::use_awaitable));
    if (!ec) co_return std::nullopt;
    last_error = ec.message();
  }
  boost::system::error_code ignored;
  stream.socket().close(ignored);
  co_return last_error;
}

curl_socket_t open_curl_socket_cloexec(void*, curlsocktype, curl_sockaddr* address) {
  const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  return fd < 0 ? CURL_SOCKET_BAD : fd;
}

}  // namespace quillmere
