// The asset protocol's serving rules, on a small fixed table
// (tests/fixtures/pages).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fixture_assets.h"
#include "fw/assets.h"

namespace fw {
namespace {

const AssetTable& table() { return quillmere::test::fixture_assets(); }

// The MIME type belongs to the entry that answers, not to the request: a missing ".js" expects
// "text/html".
struct Case {
  const char* request;
  const char* key;   // the entry that answers
  const char* mime;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.request << '"'; }

class Serving : public ::testing::TestWithParam<Case> {};

// A fallback to the host page is still a 200, not a 404. The body is compared with the size
// recorded in the table for the expected entry.
TEST_P(Serving, AnswersWithTheEntryTheLookupOrderFinds) {
  const Case& c = GetParam();
  auto response = serve_asset(table(), c.request, "quillmere://localhost");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response.value().key, c.key);
  EXPECT_EQ(response.value().status, 200);
  EXPECT_EQ(response.value().mime, c.mime);
  const auto* entry = table().find(c.key);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(response.value().body.size(), entry->size);
}

// The cases reach an entry by its exact key, with ".html" added, as a folder's "/index.html", and
// through the host page when nothing matches. For example, "/signup" has no entry of its own and
// is answered by "/signup/index.html", while "/login?x" loses its query, matches nothing and gets
// "/index.html". The cut-off escape in "/assets/two%2" is no error, just a miss.
INSTANTIATE_TEST_SUITE_P(
    Paths, Serving,
    ::testing::Values(
        Case{"/", "/index.html", "text/html"},
        Case{"", "/index.html", "text/html"},
        Case{"/index.html", "/index.html", "text/html"},
        Case{"/login?x", "/index.html", "text/html"},
        Case{"/oauth/consent?client=a#top", "/index.html", "text/html"},
        Case{"/incoming-call.html", "/incoming-call.html", "text/html"},
        Case{"/incoming-call", "/incoming-call.html", "text/html"},
        Case{"/incoming-call/", "/incoming-call.html", "text/html"},
        Case{"/signup", "/signup/index.html", "text/html"},
        Case{"/assets/app-AbCd1234.js", "/assets/app-AbCd1234.js", "text/javascript"},
        // A missing script gets the host page, as HTML.
        Case{"/assets/x.js", "/index.html", "text/html"},
        Case{"/assets/two%20words.svg", "/assets/two words.svg", "image/svg+xml"},
        Case{"/assets/two%2", "/index.html", "text/html"},
        Case{"/assets/empty-font.woff2", "/assets/empty-font.woff2", "font/woff2"}));

// The count of one also shows that without a policy argument no policy header is sent, not even an
// empty one.
TEST(AssetProtocol, SendsTheWindowsOwnOriginAsTheAllowedOrigin) {
  auto response = serve_asset(table(), "/", "quillmere://localhost");
  ASSERT_TRUE(response.ok());
  ASSERT_EQ(response.value().headers.size(), 1u);
  EXPECT_EQ(response.value().headers[0].first, "Access-Control-Allow-Origin");
  EXPECT_EQ(response.value().headers[0].second, "quillmere://localhost");
}

// Request keys have no leading slash, unlike the keys of the table, and an empty path stands for
// the host page.
TEST(AssetProtocol, RequestKeys) {
  EXPECT_EQ(asset_request_key("/"), "index.html");
  EXPECT_EQ(asset_request_key(""), "index.html");
  EXPECT_EQ(asset_request_key("/login/"), "login");
  // Only one trailing slash is dropped.
  EXPECT_EQ(asset_request_key("/login//"), "login/");
  // "%2F" becomes "/" and "%41" becomes "A". A percent sign without two hex digits after it stays
  // as it is, as the next two lines show.
  EXPECT_EQ(asset_request_key("/a%2Fb%41"), "a/bA");
  EXPECT_EQ(asset_request_key("/100%"), "100%");
  EXPECT_EQ(asset_request_key("/%zz"), "%zz");
}

// In an empty table the fallback to the host page misses too, which is the case that yields an
// error. Its text has the request key, without the leading slash.
TEST(AssetProtocol, WithoutTheHostPageAMissFailsNamingThePath) {
  AssetTable empty;
  auto response = serve_asset(empty, "/assets/x.js", "quillmere://localhost");
  ASSERT_FALSE(response.ok());
  EXPECT_EQ(response.error(), "asset not found: assets/x.js");
}

// The extension is matched without regard to case. A dot in a folder name, as in "/a.b/c", does
// not count as one, and a name without an extension gets the generic type.
TEST(AssetProtocol, MimeTypes) {
  EXPECT_EQ(mime_type_for("/a.css"), "text/css");
  EXPECT_EQ(mime_type_for("/sounds/busy.m4a"), "audio/mp4");
  EXPECT_EQ(mime_type_for("/FLAG.SVG"), "image/svg+xml");
  EXPECT_EQ(mime_type_for("/_headers"), "application/octet-stream");
  EXPECT_EQ(mime_type_for("/a.b/c"), "application/octet-stream");
}

// Comparing addresses makes sure each key leads to its own entry. The misses matter because a hash
// can send an unknown key to an occupied slot, so the key itself has to be compared.
TEST(AssetTable, FindsEveryKeyAndNothingElse) {
  for (const AssetEntry& entry : table().entries) {
    EXPECT_EQ(table().find(entry.key), &entry) << entry.key;
  }
  EXPECT_EQ(table().find("/nope.html"), nullptr);
  EXPECT_EQ(table().find("index.html"), nullptr);  // keys carry their "/"
  EXPECT_EQ(table().find(""), nullptr);
}

// The generator and this program each compute the hash; if they disagreed, lookups would go to the
// wrong slots. One sample has an empty key and a zero second argument, the other has neither.
TEST(AssetTable, TheHashMatchesTheGenerators) {
  // Values computed by keyHash in shell/tools/assets/phf.mjs.
  EXPECT_EQ(asset_key_hash("", 0), 0xefd01f60ba992926ULL);
  EXPECT_EQ(asset_key_hash("/index.html", 0x9e3779b97f4a7c15ULL), 0xb5da9d1d0fa20fd6ULL);
}

// The policy of an HTML answer names the page's own inline scripts by hash,
// so they run and no other inline script does; other answers carry none.
TEST(AssetProtocol, HtmlAnswersCarryThePolicyWithTheirInlineScripts) {
  const std::string policy = "default-src 'self'; script-src 'self'; object-src 'none'";
  auto page = serve_asset(table(), "/", "quillmere://localhost", policy);
  ASSERT_TRUE(page.ok());
  std::string sent;
  for (const auto& [name, value] : page.value().headers) {
    if (name == "Content-Security-Policy") sent = value;
  }
  // If the header were missing, sent would stay empty and differ from the computed policy. What
  // page_policy itself must return is pinned down in the test below.
  EXPECT_EQ(sent, page_policy(policy, page.value().body));
  auto script = serve_asset(table(), "/assets/app-AbCd1234.js", "quillmere://localhost", policy);
  ASSERT_TRUE(script.ok());
  for (const auto& [name, value] : script.value().headers) EXPECT_NE(name, "Content-Security-Policy");
  auto without = serve_asset(table(), "/", "quillmere://localhost");
  ASSERT_TRUE(without.ok());
  for (const auto& [name, value] : without.value().headers) EXPECT_NE(name, "Content-Security-Policy");
}

TEST(AssetProtocol, PagePolicyAddsTheHashOfEachInlineScript) {
  // SHA-256 of "a()" and of "b()", in the standard Base64 form.
  const std::string a = "'sha256-qVpDBgj7bpq5hMAcGp3AOc79J3Y1Z4HvySTwKrWDoy4='";
  const std::string b = "'sha256-cf242PFc/kb7xD0Qzhsmd9vvRkc+cWFmbi+k+YvtdKc='";
  struct Case {
    const char* policy;
    const char* html;
    std::string expected;
  };
  // The hashes go at the end of script-src. Where a policy has none, one is added with the sources
  // of default-src, because a script-src replaces default-src for scripts: "default-src 'self'
  // https:" gains "script-src 'self' https:" plus the hash. With neither directive it starts from
  // 'self', even on a page without scripts.
  const Case cases[] = {
      {"script-src 'self'", "<script>a()</script>", "script-src 'self' " + a},
      {"default-src 'self'; script-src 'self'", "<SCRIPT type=\"module\">a()</SCRIPT><script>b()</script>",
       "default-src 'self'; script-src 'self' " + a + " " + b},
      // A script file is named by the policy's own sources; one hash per text.
      {"script-src 'self'", "<script src=\"/x.js\"></script><script>a()</script><script>a()</script>",
       "script-src 'self' " + a},
      {"default-src 'self' https:", "<script>a()</script>", "default-src 'self' https:; script-src 'self' https: " + a},
      {"object-src 'none'", "<p>no script</p>", "object-src 'none'; script-src 'self'"},
      // An element whose name only begins like script's, or a data-src attribute, is no script file.
      {"script-src 'self'", "<scripts>x</scripts><script data-src=\"y\">a()</script>", "script-src 'self' " + a},
  };
  for (const auto& c : cases) EXPECT_EQ(page_policy(c.policy, c.html), c.expected) << c.html;
}

}  // namespace
}  // namespace fw
