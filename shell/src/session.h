// The session the pages hand over: where the service is and the user's token.
#pragma once

#include <string>

namespace quillmere {

struct SessionCreds {
  std::string base_url;
  std::string token;

  bool operator==(const SessionCreds&) const = default;
};

}  // namespace quillmere
