/*
 * Turns the address variable into the list of local addresses for call legs. parse_call_addresses
 * does the splitting and checking, and call_addresses applies it to the environment once and logs
 * what came of it. An empty list leaves the choice to the ICE agent.
 */
#include "calls/call_addresses.h"

#include <glib.h>

#include <algorithm>
#include <cstdlib>

#include "log.h"

namespace quillmere::calls {
namespace {

constexpr const char* kLogTarget = "quillmere_lib::calls";

bool is_ip_literal(const std::string& text) { return g_hostname_is_ip_address(text.c_str()) == TRUE; }

}  // namespace

std::vector<std::string> parse_call_addresses(std::string_view text, int* skipped) {
  std::vector<std::string> out;
  int refused = 0;
  std::size_t at = 0;
  // Neighbouring separators give empty items, which are passed over uncounted. For "a, b" the
  // items are "a", "" and "b": two are refused and the result is empty.
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of(", \t", at), text.size());
    const std::string item(text.substr(at, end - at));
    at = end + 1;
    if (item.empty()) continue;
    if (!is_ip_literal(item)) {
      ++refused;
      continue;
    }
    if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
  }
  if (skipped) *skipped = refused;
  return out;
}

const std::vector<std::string>& call_addresses() {
  // Initialised on the first call, once even with several threads; changes to the environment
  // after that have no effect.
  static const std::vector<std::string> addresses = [] {
    const char* text = std::getenv(kCallAddressesVariable);
    if (!text || !*text) return std::vector<std::string>{};
    int skipped = 0;
    std::vector<std::string> named = parse_call_addresses(text, &skipped);
    if (skipped > 0) logger(kLogTarget)->warn("{}: {} entries are not IP addresses and are left out", kCallAddressesVariable, skipped);
    std::string list;
    for (const std::string& a : named) list += (list.empty() ? "" : ", ") + a;
    logger(kLogTarget)->info("calls gather candidates only on {}", list.empty() ? "(none usable: the agent finds its own)" : list);
    return named;
  }();
  return addresses;
}

}  // namespace quillmere::calls
