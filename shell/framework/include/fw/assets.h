// The embedded asset table and the asset protocol that serves it. The build
// writes the table (shell/tools/gen_assets.mjs): every file of the pages'
// build compressed with brotli in one read-only blob, found through a
// perfect-hash index, so a lookup costs one hash and one key comparison and
// start-up costs nothing. Each request decompresses into its own buffer, so
// concurrent requests share only constant data and need no lock.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fw/result.h"

namespace fw {

// One file: its key ("/index.html", "/assets/root-oB51LwJN.css"), where its
// compressed bytes lie in the blob, its uncompressed size and the SHA-256 of
// its uncompressed bytes in content-security-policy source form
// ("'sha256-…'").
struct AssetEntry {
  std::string_view key;
  uint32_t offset = 0;
  uint32_t compressed_size = 0;
  uint32_t size = 0;
  std::string_view hash;
};

struct AssetDisplacement {
  uint32_t d0 = 0;
  uint32_t d1 = 0;
};

struct AssetTable {
  uint64_t hash_key = 0;
  std::span<const AssetDisplacement> displacements;  // one pair per bucket
  std::span<const AssetEntry> entries;               // in slot order
  std::span<const std::string_view> script_hashes;   // one per script, in table order
  const unsigned char* blob = nullptr;

  // The entry stored under `key` (with its leading "/"), or null.
  const AssetEntry* find(std::string_view key) const;
  // The entry's bytes, decompressed into a fresh buffer.
  Result<std::string> read(const AssetEntry& entry) const;
};

// The index's hash of a key (the generator computes the same one).
uint64_t asset_key_hash(std::string_view key, uint64_t hash_key);

// "text/html", "text/javascript", ... by the file's extension;
// "application/octet-stream" when unknown.
std::string_view mime_type_for(std::string_view path);

struct AssetResponse {
  int status = 200;
  std::string mime;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string key;  // the entry that answered
};

// The key a request path names: the query and fragment cut off, one
// trailing "/" dropped, percent-decoded, "" meaning "index.html", the
// leading "/" dropped.
std::string asset_request_key(std::string_view request_path);

// Answers a request of the asset protocol: the path itself, the path with
// ".html", the path with "/index.html", then "index.html" (so every unknown
// path gets the host page). `origin` is the window's own origin, sent as
// Access-Control-Allow-Origin. Fails with "asset not found: " + path only
// when even "index.html" is missing.
//
// With a content-security policy, an HTML answer carries it as the
// Content-Security-Policy header, its script-src widened by the hashes of the
// page's own inline scripts (page_policy), so those run and no other inline
// script does.
Result<AssetResponse> serve_asset(const AssetTable& table, std::string_view request_path, std::string_view origin,
                                  const std::optional<std::string>& csp = std::nullopt);

// `policy` with the 'sha256-…' source of every inline script of `html` (a
// <script> without src) added to its script-src directive (made from
// default-src, or 'self', when the policy has none).
std::string page_policy(std::string_view policy, std::string_view html);

}  // namespace fw
