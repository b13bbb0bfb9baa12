// libcurl transfers driven by the Asio runtime instead of a blocked thread:
// a multi handle whose sockets and timer are waited for on one executor.
// Many drivers can wait at the same time, each on its own executor, and no
// transfer holds up another's: there is no pool to queue for.
#pragma once

#include <map>
#include <memory>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <curl/curl.h>

#include "fw/result.h"

namespace quillmere {

namespace asio = boost::asio;

class CurlMultiDriver : public std::enable_shared_from_this<CurlMultiDriver> {
 public:
  // A driver whose waits run on `executor`, which must not run two of its
  // handlers at once (a strand or a single-threaded context).
  static fw::Result<std::shared_ptr<CurlMultiDriver>> create(asio::any_io_executor executor);
  ~CurlMultiDriver();
  CurlMultiDriver(const CurlMultiDriver&) = delete;
  CurlMultiDriver& operator=(const CurlMultiDriver&) = delete;

  const asio::any_io_executor& executor() const { return executor_; }

  // Runs `easy` to its end and answers libcurl's result. To be awaited from
  // a coroutine on the driver's executor, one transfer at a time. The
  // connection stays in the driver's cache for the next transfer. When the
  // awaiting coroutine is destroyed midway, the transfer is dropped with
  // the driver.
  asio::awaitable<CURLcode> perform(CURL* easy);

 private:
  struct Watched {
    unsigned long id = 0;  // tells a reused descriptor number from the old one
    asio::posix::stream_descriptor descriptor;
    int wanted = 0;  // CURL_POLL_IN / OUT / INOUT
    bool reading = false, writing = false;
  };

  explicit CurlMultiDriver(asio::any_io_executor executor);

  static int on_socket(CURL* easy, curl_socket_t socket, int what, void* self, void* socket_data);
  static int on_timer(CURLM* multi, long timeout_ms, void* self);

  void watch(curl_socket_t socket, int what);
  void forget(curl_socket_t socket);
  void arm(curl_socket_t socket);
  void socket_ready(curl_socket_t socket, unsigned long id, bool read, const boost::system::error_code& ec);
  void act(curl_socket_t socket, int events);

  asio::any_io_executor executor_;
  CURLM* multi_ = nullptr;
  asio::steady_timer timer_;
  asio::steady_timer done_;  // cancelled when the current transfer ends
  std::map<curl_socket_t, Watched> sockets_;
  unsigned long next_id_ = 0;
  CURL* current_ = nullptr;
  CURLcode result_ = CURLE_OK;
  bool finished_ = false;
  bool closing_ = false;
};

}  // namespace quillmere
