// The addresses a call leg is told to gather on: IP literals only, in order
// and once each, whatever separates them.
#include "calls/call_addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmere::calls {
namespace {

TEST(CallAddresses, KeepsIpLiteralsInOrderOnceEachAndCountsTheRest) {
  struct Case {
    const char* text;
    std::vector<std::string> addresses;
    int skipped;
  } cases[] = {
      {"127.0.0.1", {"127.0.0.1"}, 0},
      {"127.0.0.1,::1", {"127.0.0.1", "::1"}, 0},
      {" 10.77.0.1 ,\t127.0.0.1  ", {"10.77.0.1", "127.0.0.1"}, 0},
      {"127.0.0.1,127.0.0.1", {"127.0.0.1"}, 0},
      {"localhost,127.0.0.1", {"127.0.0.1"}, 1},          // names are not looked up
      {"127.0.0.1:5000,999.1.1.1,eth0", {}, 3},            // no port, no range, no interface
      {",, ,", {}, 0},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    int skipped = -1;
    EXPECT_EQ(parse_call_addresses(c.text, &skipped), c.addresses) << c.text;
    EXPECT_EQ(skipped, c.skipped) << c.text;
  }
}

}  // namespace
}  // namespace quillmere::calls
