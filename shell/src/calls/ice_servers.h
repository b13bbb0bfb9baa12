// The engine's ICE servers ({urls, username, credential}) in the form the
// WebRTC element takes: one "stun://host:port" and any number of
// "turn(s)://user:password@host:port[?transport=...]".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmere::calls {

struct IceServer {
  std::vector<std::string> urls;
  std::string username;
  std::string credential;
};

struct ElementIceServers {
  std::optional<std::string> stun;  // the element takes one
  std::vector<std::string> turn;    // credentials inside: never logged
};

// Converts what it understands; a URL of another scheme or a malformed one is
// left out (and counted in `skipped`), as a browser would refuse it.
ElementIceServers element_ice_servers(const std::vector<IceServer>& servers, int* skipped = nullptr);

}  // namespace quillmere::calls
