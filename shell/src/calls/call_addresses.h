// The local addresses a call leg gathers its candidates on. Left unset, the
// ICE agent finds them itself and skips loopback; QUILLMERE_CALL_ADDRESSES
// (IP literals, separated by commas or spaces) names them instead, which is
// how a leg reaches a far end on this computer's loopback (the local
// stand-in service under `make run`).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere::calls {

inline constexpr const char* kCallAddressesVariable = "QUILLMERE_CALL_ADDRESSES";

// The IP literals of `text`, in order and once each; anything else is left
// out and counted in `skipped`.
std::vector<std::string> parse_call_addresses(std::string_view text, int* skipped = nullptr);

// The addresses named by the environment, read once; empty when unset.
const std::vector<std::string>& call_addresses();

}  // namespace quillmere::calls
