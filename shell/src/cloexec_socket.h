// Sockets opened with close-on-exec set from the start. The web engine
// starts helper processes whenever it needs one; a socket such a process
// inherits stays open after we close ours, so the peer never sees the
// connection end (a signed-out listener would stay connected).
#pragma once

#include <optional>
#include <string>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <curl/curl.h>

namespace quillmere {

// Opens `socket` for `protocol`; the error's text on failure.
std::optional<std::string> open_cloexec(boost::asio::ip::tcp::socket& socket, const boost::asio::ip::tcp& protocol);

// Connects `stream` to the first of `endpoints` that answers, each attempt
// on a fresh close-on-exec socket; the last error's text when none does.
boost::asio::awaitable<std::optional<std::string>> connect_cloexec(
    boost::beast::tcp_stream& stream, const boost::asio::ip::tcp::resolver::results_type& endpoints);

// A libcurl CURLOPT_OPENSOCKETFUNCTION opening its sockets close-on-exec.
curl_socket_t open_curl_socket_cloexec(void* unused, curlsocktype purpose, curl_sockaddr* address);

}  // namespace quillmere
