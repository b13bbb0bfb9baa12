#include "ring_status_client.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

#include <boost/asio/this_coro.hpp>
#include <boost/beast/http/status.hpp>
#include <curl/curl.h>

#include "cloexec_socket.h"
#include "curl_multi_driver.h"
#include "token_transport.h"

namespace quillmere {

namespace {

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// libcurl reads only the lower-case http_proxy for plain-http URLs; the
// upper-case form is honoured here so the usual list of variables holds.
// A loopback node is reached directly whatever the variables say (the empty
// proxy turns every proxy off): a proxy would be handed the token for a
// request that never has to leave this computer.
const char* proxy_for(std::string_view url) {
  if (is_loopback_url(url)) return "";
  if (!starts_with_nocase(url, "http://")) return nullptr;
  if (const char* lower = std::getenv("http_proxy"); lower && *lower) return nullptr;
  const char* upper = std::getenv("HTTP_PROXY");
  return upper && *upper ? upper : nullptr;
}

size_t append_body(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 401 Unauthorized");
// after a proxy's CONNECT answer or an interim answer the final one wins.
size_t read_header(char* data, size_t size, size_t count, void* user) {
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    auto& reason = *static_cast<std::string*>(user);
    reason.clear();
    const std::size_t code = line.find(' ');
    const std::size_t phrase = code == std::string_view::npos ? code : line.find(' ', code + 1);
    if (phrase != std::string_view::npos) {
      std::string_view rest = line.substr(phrase + 1);
      while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
      reason = std::string(rest);
    }
  }
  return size * count;
}

class CurlStatusClient final : public StatusClient {
 public:
  CurlStatusClient(CURL* curl, std::chrono::milliseconds timeout) : curl_(curl), timeout_(timeout) {}
  ~CurlStatusClient() override {
    driver_.reset();  // lets go of the transfer before its handle goes
    curl_easy_cleanup(curl_);
    curl_slist_free_all(headers_);
  }

  asio::awaitable<fw::Result<StatusAnswer>> post(std::string url, std::string token) override {
    if (!driver_) {
      auto made = CurlMultiDriver::create(co_await asio::this_coro::executor);
      if (!made) co_return fw::err(made.error());
      driver_ = std::move(made).value();
    }
    prepare(url, token);
    const CURLcode done = co_await driver_->perform(curl_);
    co_return finish(done);
  }

 private:
  // The request's buffers live in the client, not in the awaiting frame:
  // libcurl holds on to them until the transfer is taken off the driver.
  void prepare(const std::string& url, const std::string& token) {
    answer_ = StatusAnswer{};
    error_[0] = '\0';
    curl_slist_free_all(headers_);
    const std::string authorization = "Authorization: Bearer " + token;
    headers_ = curl_slist_append(nullptr, authorization.c_str());
    // No body, so no content type of libcurl's choosing either.
    headers_ = curl_slist_append(headers_, "Content-Type:");

    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_OPENSOCKETFUNCTION, open_curl_socket_cloexec);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(curl_, CURLOPT_POST, 1L);
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(curl_, CURLOPT_PROXY, proxy_for(url));
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer_.body);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, read_header);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, &answer_.reason);
  }

  fw::Result<StatusAnswer> finish(CURLcode done) {
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &answer_.status);
    if (done != CURLE_OK) return fw::err(error_[0] ? error_ : curl_easy_strerror(done));
    if (answer_.reason.empty()) {
      answer_.reason =
          std::string(boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(answer_.status)));
    }
    return std::move(answer_);
  }

  CURL* curl_;
  std::chrono::milliseconds timeout_;
  std::shared_ptr<CurlMultiDriver> driver_;
  curl_slist* headers_ = nullptr;
  char error_[CURL_ERROR_SIZE] = {0};
  StatusAnswer answer_;
};

}  // namespace

fw::Result<std::unique_ptr<StatusClient>> make_curl_status_client(std::chrono::milliseconds total_timeout) {
  init_curl_once();
  CURL* curl = curl_easy_init();
  if (!curl) return fw::err("cannot create a libcurl handle");
  return std::unique_ptr<StatusClient>(std::make_unique<CurlStatusClient>(curl, total_timeout));
}

}  // namespace quillmere
