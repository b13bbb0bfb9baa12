/*
 * Judges from a URL's scheme and host whether the token may go out in clear text. Both URL checks
 * parse through `read_url` and pass the host to `is_loopback_host`, which looks at the text alone
 * and resolves no names.
 */
#include "token_transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include <curl/curl.h>

namespace quillmere {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

bool is_loopback_host(std::string_view host) {
  // libcurl returns an IPv6 host as "[::1]", while inet_pton takes only the bare address.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string name = lower(host);
  if (name == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, name.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

namespace {

struct SchemeAndHost {
  std::string scheme, host;
};

// The same reading of the URL as the transfer's own.
std::optional<SchemeAndHost> read_url(std::string_view url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  // Both start null because curl_free runs on them even when a part was not fetched.
  char* scheme = nullptr;
  char* host = nullptr;
  const bool read = curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                    curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
  std::optional<SchemeAndHost> out;
  if (read) out = SchemeAndHost{lower(scheme), host};
  curl_free(scheme);
  curl_free(host);
  return out;
}

}  // namespace

bool is_loopback_url(std::string_view url) {
  const auto read = read_url(url);
  return read && is_loopback_host(read->host);
}

std::optional<std::string> clear_text_refusal(std::string_view url) {
  const auto read = read_url(url);
  if (read && read->scheme == "http" && !is_loopback_host(read->host)) {
    return "refusing to send the token over plain http to " + read->host;
  }
  return std::nullopt;
}

}  // namespace quillmere
