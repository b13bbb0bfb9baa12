// Where the shell may send the user's token: over TLS to any host, and in
// clear text only to this computer's own loopback addresses (the local
// stand-in service and its call node). Anything else would hand the token
// to whoever sits on the network path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// Exactly "localhost", an address of 127.0.0.0/8, ::1 or an IPv4-mapped
// loopback address; IPv6 hosts may be written in brackets. Letter case is
// ignored. "localhost." (a fully qualified name) is not: the resolver asks
// DNS for it, which may answer with any address.
bool is_loopback_host(std::string_view host);

// Whether `url` (as libcurl reads it) names a loopback host; false for a URL
// libcurl cannot read.
bool is_loopback_url(std::string_view url);

// Why `url` must not carry the token: it is plain http to a host that is not
// loopback. None for https, for loopback hosts and for URLs libcurl cannot
// read (no request is made for those).
std::optional<std::string> clear_text_refusal(std::string_view url);

}  // namespace quillmere
