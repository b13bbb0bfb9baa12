/*
 * Checks the rules that decide whether a token may travel to a URL, using tables of inputs and
 * expected answers. A bare host is judged by is_loopback_host, a full URL by is_loopback_url, and
 * clear_text_refusal adds the scheme, returning either nothing or the refusal message.
 */
#include "token_transport.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(TokenTransport, LoopbackHosts) {
  const std::pair<const char*, bool> cases[] = {
      {"localhost", true},      {"LocalHost", true},        {"127.0.0.1", true},     {"127.255.0.9", true},
      {"::1", true},            {"[::1]", true},            {"::ffff:127.0.0.1", true}, {"[::ffff:127.0.0.2]", true},
      {"128.0.0.1", false},     {"10.0.0.1", false},        {"::2", false},          {"::ffff:10.0.0.1", false},
      {"localhost.example", false}, {"127.0.0.1.example", false}, {"", false},       {"evil-localhost", false},
      // A fully qualified name goes to DNS, which may answer with anything.
      {"localhost.", false},    {"LOCALHOST.", false},      {"a.localhost", false},  {"127.0.0.1.", false},
  };
  for (const auto& [host, loopback] : cases) EXPECT_EQ(is_loopback_host(host), loopback) << host;
}

TEST(TokenTransport, PlainHttpOnlyToThisComputer) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://node.example/call-logs/r/ack", nullptr},
      {"http://127.0.0.1:4010/call-logs/r/ack", nullptr},
      {"http://127.1/x", nullptr},  // the same address, as libcurl reads it
      {"http://[::1]:4010/x", nullptr},
      {"http://localhost/x", nullptr},
      {"http://node.example/x", "refusing to send the token over plain http to node.example"},
      {"HTTP://Node.Example/x", "refusing to send the token over plain http to Node.Example"},
      {"http://user@10.1.2.3:80/x", "refusing to send the token over plain http to 10.1.2.3"},
      {"http://127.0.0.1@node.example/x", "refusing to send the token over plain http to node.example"},
      {"http://localhost./x", "refusing to send the token over plain http to localhost."},
  };
  for (const auto& [url, refusal] : cases) {
    auto got = clear_text_refusal(url);
    if (refusal) {
      // The fallback text matches no expected message, so a URL wrongly allowed shows up as a
      // plain mismatch.
      EXPECT_EQ(got.value_or("(allowed)"), refusal) << url;
    } else {
      // Reading *got is fine here because GoogleTest evaluates the streamed part only on failure,
      // when got holds a message.
      EXPECT_FALSE(got) << url << ": " << *got;
    }
  }
}

// Only the host counts, so https to localhost is true as well. Text before an @ is user info,
// which makes node.example the host in that case, and a string that does not parse gives false.
TEST(TokenTransport, LoopbackUrls) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:4010/x", true}, {"https://localhost/x", true}, {"http://[::1]:80/x", true},
      {"http://127.1/x", true},          {"http://localhost./x", false}, {"http://node.example/x", false},
      {"http://127.0.0.1@node.example/x", false}, {"not a url", false},
  };
  for (const auto& [url, loopback] : cases) EXPECT_EQ(is_loopback_url(url), loopback) << url;
}

}  // namespace
}  // namespace quillmere
