#include "ring_status_client.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/http/status.hpp>
#include <curl/curl.h>

#include "cloexec_socket.h"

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
const char* plain_http_proxy(std::string_view url) {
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
  CurlStatusClient(asio::thread_pool& pool, CURL* curl, std::chrono::milliseconds timeout)
      : pool_(pool), curl_(curl), timeout_(timeout) {}
  ~CurlStatusClient() override { curl_easy_cleanup(curl_); }

  asio::awaitable<fw::Result<StatusAnswer>> post(std::string url, std::string token) override {
    // The transfer blocks a thread of the pool; the caller resumes on its own
    // executor once it is done.
    // (co_spawn wants a default-constructible result, hence the optional.)
    auto done = co_await asio::co_spawn(pool_, perform_here(std::move(url), std::move(token)), asio::use_awaitable);
    co_return std::move(*done);
  }

 private:
  asio::awaitable<std::optional<fw::Result<StatusAnswer>>> perform_here(std::string url, std::string token) {
    co_return perform(url, token);
  }

  fw::Result<StatusAnswer> perform(const std::string& url, const std::string& token) {
    StatusAnswer answer;
    char error[CURL_ERROR_SIZE] = {0};
    const std::string authorization = "Authorization: Bearer " + token;
    curl_slist* headers = curl_slist_append(nullptr, authorization.c_str());
    // No body, so no content type of libcurl's choosing either.
    headers = curl_slist_append(headers, "Content-Type:");

    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_OPENSOCKETFUNCTION, open_curl_socket_cloexec);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(curl_, CURLOPT_POST, 1L);
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl_, CURLOPT_PROXY, plain_http_proxy(url));
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, read_header);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, &answer.reason);

    const CURLcode done = curl_easy_perform(curl_);
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);

    if (done != CURLE_OK) return fw::err(error[0] ? error : curl_easy_strerror(done));
    if (answer.reason.empty()) {
      answer.reason = std::string(boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(answer.status)));
    }
    return answer;
  }

  asio::thread_pool& pool_;
  CURL* curl_;
  std::chrono::milliseconds timeout_;
};

}  // namespace

fw::Result<std::unique_ptr<StatusClient>> make_curl_status_client(asio::thread_pool& pool,
                                                                  std::chrono::milliseconds total_timeout) {
  init_curl_once();
  CURL* curl = curl_easy_init();
  if (!curl) return fw::err("cannot create a libcurl handle");
  return std::unique_ptr<StatusClient>(std::make_unique<CurlStatusClient>(pool, curl, total_timeout));
}

}  // namespace quillmere
