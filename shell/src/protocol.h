// The frames the ring listener exchanges with the service.
#pragma once

#include <string>

namespace quillmere {

// One ring as the service announces it and as commands and events hand it to
// the pages. `ring_id` and `external_url` (the base URL of the ring's call
// node) are always set; the caller fields are empty when the service left
// them out.
struct IncomingRing {
  std::string ring_id;
  std::string caller_name;
  std::string caller_number;
  std::string external_url;

  bool operator==(const IncomingRing&) const = default;
};

}  // namespace quillmere
