/*
 * Rewrites a page's ICE server list into the URI strings the element takes. Each url is split by
 * parse() into scheme, host and query, and then either fills the single STUN slot, is joined with
 * its server's credentials into a TURN URI, or adds to the count of those left out. One bad url
 * costs only itself; the rest of its server's urls are still used.
 */
#include "calls/ice_servers.h"

#include <cctype>
#include <string_view>

namespace quillmere::calls {

namespace {

// RFC 3986 unreserved characters stay; everything else is percent-encoded.
std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned, so a byte above 0x7f gives a table index from 0 to 15 and is a valid
  // argument for isalnum. A ':' is 0x3A, so "a:b" becomes "a%3Ab" and cannot be taken for the
  // separator between user and password.
  for (unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// "host:port" or "[v6]:port" or a bare host; letters, digits and . - : [ ].
bool valid_host_port(std::string_view text) {
  if (text.empty() || text.size() > 255) return false;
  for (unsigned char c : text) {
    if (std::isalnum(c) == 0 && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return false;
  }
  return true;
}

bool valid_query(std::string_view query) {
  return query == "transport=udp" || query == "transport=tcp";
}

struct Parsed {
  std::string scheme;  // stun, stuns, turn, turns
  std::string host_port;
  std::string query;
};

std::optional<Parsed> parse(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  Parsed parsed;
  // Lowercased first, so "TURN:" and "turn:" compare equal below and the URI is built with the
  // lowercase form.
  for (char c : url.substr(0, colon)) parsed.scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (parsed.scheme != "stun" && parsed.scheme != "stuns" && parsed.scheme != "turn" && parsed.scheme != "turns") {
    return std::nullopt;
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.starts_with("//")) rest.remove_prefix(2);
  // The query is cut off before the host check, which would refuse its '?' and '='.
  if (const auto q = rest.find('?'); q != std::string_view::npos) {
    parsed.query = std::string(rest.substr(q + 1));
    rest = rest.substr(0, q);
    if (!valid_query(parsed.query)) return std::nullopt;
  }
  if (!valid_host_port(rest)) return std::nullopt;
  parsed.host_port = std::string(rest);
  return parsed;
}

}  // namespace

ElementIceServers element_ice_servers(const std::vector<IceServer>& servers, int* skipped) {
  ElementIceServers out;
  int left_out = 0;
  for (const IceServer& server : servers) {
    for (const std::string& url : server.urls) {
      auto parsed = parse(url);
      if (!parsed) {
        ++left_out;
        continue;
      }
      // The element has no STUN over TLS: such a server is left out rather
      // than asked in the clear.
      if (parsed->scheme == "stuns") {
        ++left_out;
        continue;
      }
      if (parsed->scheme == "stun") {
        // The first STUN url wins; later ones are counted as left out.
        if (out.stun) {
          ++left_out;
          continue;
        }
        out.stun = "stun://" + parsed->host_port;
        continue;
      }
      // TURN needs its credentials.
      if (server.username.empty() || server.credential.empty()) {
        ++left_out;
        continue;
      }
      std::string uri = parsed->scheme + "://" + percent_encode(server.username) + ":" +
                        percent_encode(server.credential) + "@" + parsed->host_port;
      if (!parsed->query.empty()) uri += "?" + parsed->query;
      out.turn.push_back(std::move(uri));
    }
  }
  if (skipped) *skipped = left_out;
  return out;
}

}  // namespace quillmere::calls
