// The HTTP client of a ring watch: one POST without body to a ring's call
// node, with the bearer token, answering the status line and the body.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <boost/asio/awaitable.hpp>

#include "fw/result.h"

namespace quillmere {

namespace asio = boost::asio;

struct StatusAnswer {
  long status = 0;
  std::string reason;  // the reason phrase; the standard one when the server sent none
  std::string body;
};

class StatusClient {
 public:
  virtual ~StatusClient() = default;
  // The answer, or the transport error's description (no connection, TLS,
  // time-out, ...). One request at a time, always awaited from the same
  // executor (the watch's strand).
  virtual asio::awaitable<fw::Result<StatusAnswer>> post(std::string url, std::string token) = 0;
};

// A libcurl client. Each request, from its start until the whole body has
// been read, is limited to `total_timeout`. Proxies come from the
// environment: ALL_PROXY, HTTPS_PROXY and NO_PROXY as libcurl reads them,
// and HTTP_PROXY for plain-http URLs as well. The transfer runs through
// libcurl's multi interface on the caller's executor (curl_multi_driver.h):
// no thread waits for the node, so a node that never answers holds up no
// other watch. Sockets are opened close-on-exec. Only http and https are
// spoken.
fw::Result<std::unique_ptr<StatusClient>> make_curl_status_client(
    std::chrono::milliseconds total_timeout = std::chrono::seconds(5));

}  // namespace quillmere
