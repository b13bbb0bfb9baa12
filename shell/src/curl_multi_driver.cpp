#include "curl_multi_driver.h"

#include <chrono>
#include <mutex>
#include <utility>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace quillmere {

namespace {

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

fw::Result<std::shared_ptr<CurlMultiDriver>> CurlMultiDriver::create(asio::any_io_executor executor) {
  init_curl_once();
  std::shared_ptr<CurlMultiDriver> driver(new CurlMultiDriver(std::move(executor)));
  if (!driver->multi_) return fw::err("cannot create a libcurl multi handle");
  return driver;
}

CurlMultiDriver::CurlMultiDriver(asio::any_io_executor executor)
    : executor_(std::move(executor)), timer_(executor_), done_(executor_) {
  multi_ = curl_multi_init();
  if (!multi_) return;
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlMultiDriver::on_socket);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlMultiDriver::on_timer);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

CurlMultiDriver::~CurlMultiDriver() {
  // libcurl still calls back while it lets go of its sockets; from here on
  // those calls change nothing.
  closing_ = true;
  for (auto& [socket, watched] : sockets_) {
    boost::system::error_code ignored;
    watched.descriptor.cancel(ignored);
    (void)watched.descriptor.release();  // libcurl closes its own sockets
  }
  sockets_.clear();
  timer_.cancel();
  if (!multi_) return;
  if (current_) curl_multi_remove_handle(multi_, current_);
  curl_multi_cleanup(multi_);
}

asio::awaitable<CURLcode> CurlMultiDriver::perform(CURL* easy) {
  // Taken off the multi handle however this ends, the frame's destruction
  // included, so libcurl never touches the transfer's buffers afterwards.
  struct Detach {
    CurlMultiDriver& driver;
    ~Detach() {
      if (driver.current_) curl_multi_remove_handle(driver.multi_, driver.current_);
      driver.current_ = nullptr;
    }
  };
  finished_ = false;
  result_ = CURLE_OK;
  done_.expires_at(asio::steady_timer::time_point::max());
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) co_return CURLE_FAILED_INIT;
  current_ = easy;
  Detach detach{*this};
  // Adding the handle asked for a time-out of zero (on_timer): the first
  // step of the transfer runs from there.
  while (!finished_) co_await done_.async_wait(asio::as_tuple(asio::use_awaitable));
  co_return result_;
}

int CurlMultiDriver::on_socket(CURL*, curl_socket_t socket, int what, void* self, void*) {
  auto* driver = static_cast<CurlMultiDriver*>(self);
  if (driver->closing_) return 0;
  if (what == CURL_POLL_REMOVE) {
    driver->forget(socket);
  } else {
    driver->watch(socket, what);
  }
  return 0;
}

int CurlMultiDriver::on_timer(CURLM*, long timeout_ms, void* self) {
  auto* driver = static_cast<CurlMultiDriver*>(self);
  if (driver->closing_) return 0;
  driver->timer_.cancel();
  if (timeout_ms < 0) return 0;  // no time-out wanted
  // Never act from inside libcurl's own call: the step runs as a handler.
  driver->timer_.expires_after(std::chrono::milliseconds(timeout_ms));
  driver->timer_.async_wait([weak = driver->weak_from_this()](const boost::system::error_code& ec) {
    if (ec) return;
    if (auto alive = weak.lock()) alive->act(CURL_SOCKET_TIMEOUT, 0);
  });
  return 0;
}

void CurlMultiDriver::watch(curl_socket_t socket, int what) {
  auto found = sockets_.find(socket);
  if (found == sockets_.end()) {
    asio::posix::stream_descriptor descriptor(executor_);
    boost::system::error_code ec;
    descriptor.assign(socket, ec);
    if (ec) return;  // libcurl's own time-out then ends the transfer
    found = sockets_.emplace(socket, Watched{++next_id_, std::move(descriptor)}).first;
  }
  found->second.wanted = what;
  arm(socket);
}

void CurlMultiDriver::forget(curl_socket_t socket) {
  auto found = sockets_.find(socket);
  if (found == sockets_.end()) return;
  boost::system::error_code ignored;
  found->second.descriptor.cancel(ignored);
  (void)found->second.descriptor.release();
  sockets_.erase(found);
}

void CurlMultiDriver::arm(curl_socket_t socket) {
  auto found = sockets_.find(socket);
  if (found == sockets_.end()) return;
  Watched& watched = found->second;
  const unsigned long id = watched.id;
  auto on_ready = [weak = weak_from_this(), socket, id](bool read) {
    return [weak, socket, id, read](const boost::system::error_code& ec) {
      if (auto alive = weak.lock()) alive->socket_ready(socket, id, read, ec);
    };
  };
  if ((watched.wanted & CURL_POLL_IN) && !watched.reading) {
    watched.reading = true;
    watched.descriptor.async_wait(asio::posix::stream_descriptor::wait_read, on_ready(true));
  }
  if ((watched.wanted & CURL_POLL_OUT) && !watched.writing) {
    watched.writing = true;
    watched.descriptor.async_wait(asio::posix::stream_descriptor::wait_write, on_ready(false));
  }
}

void CurlMultiDriver::socket_ready(curl_socket_t socket, unsigned long id, bool read,
                                   const boost::system::error_code& ec) {
  auto found = sockets_.find(socket);
  // A wait of a socket libcurl has let go of meanwhile (its number may
  // already belong to a new one).
  if (found == sockets_.end() || found->second.id != id) return;
  (read ? found->second.reading : found->second.writing) = false;
  if (ec == asio::error::operation_aborted) return;
  // A wait that comes back for a direction libcurl no longer wants.
  if (!ec && !(found->second.wanted & (read ? CURL_POLL_IN : CURL_POLL_OUT))) return;
  act(socket, ec ? CURL_CSELECT_ERR : (read ? CURL_CSELECT_IN : CURL_CSELECT_OUT));
  arm(socket);  // when libcurl still wants it
}

void CurlMultiDriver::act(curl_socket_t socket, int events) {
  int running = 0;
  curl_multi_socket_action(multi_, socket, events, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE || message->easy_handle != current_) continue;
    result_ = message->data.result;
    finished_ = true;
    done_.cancel();
  }
}

}  // namespace quillmere
