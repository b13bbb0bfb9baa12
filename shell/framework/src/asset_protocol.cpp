// The asset protocol: which entry answers a request path, and the response.
#include "fw/assets.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "target_log.h"

namespace fw {

namespace {

// The value 0 to 15 of a hex digit in either case, or -1 for another character.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XY" becomes the byte XY; a "%" not followed by two hex digits stays.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: "%4" at the end is copied as it stands, while "%41"
    // becomes "A".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        // The loop's own increment steps over the third character.
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// "'sha256-<base64>'" of `bytes`, the form a policy names a script by.
std::string script_source(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  // Base64 gives 4 characters for each 3 bytes begun, and EVP_EncodeBlock also writes a closing
  // NUL. For the 32 bytes of SHA-256 that is 4 * 11 + 1 = 45 bytes, of which the 44 returned as
  // `written` are kept.
  std::string encoded(4 * ((length + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), digest, static_cast<int>(length));
  encoded.resize(static_cast<std::size_t>(written));
  return "'sha256-" + encoded + "'";
}

// The text of every <script> element without a src attribute.
std::vector<std::string_view> inline_scripts(std::string_view html) {
  std::vector<std::string_view> found;
  // Lowering works byte by byte and keeps the length, so an offset found in the folded copy is
  // valid in `html` too. Tags are matched in the copy, but the script text is cut from the
  // original, because a hash covers the exact bytes.
  const std::string folded = lower(html);
  std::size_t at = 0;
  while ((at = folded.find("<script", at)) != std::string::npos) {
    const std::size_t after_name = at + 7;
    // A longer element name that merely begins with "script", such as "<scripts>", is passed over.
    if (after_name < folded.size() && !std::isspace(static_cast<unsigned char>(folded[after_name])) &&
        folded[after_name] != '>') {
      at = after_name;
      continue;
    }
    const std::size_t open_end = folded.find('>', after_name);
    if (open_end == std::string::npos) break;
    const std::string_view attributes = std::string_view(folded).substr(after_name, open_end - after_name);
    const std::size_t close = folded.find("</script", open_end + 1);
    if (close == std::string::npos) break;
    bool has_src = false;
    for (std::size_t s = attributes.find("src"); s != std::string_view::npos; s = attributes.find("src", s + 3)) {
      // The name must start the attribute text or follow white space, so "data-src=" does not
      // count as a src attribute. The "=" may have white space before it.
      const bool starts = s == 0 || std::isspace(static_cast<unsigned char>(attributes[s - 1]));
      std::size_t e = s + 3;
      while (e < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[e]))) ++e;
      if (starts && e < attributes.size() && attributes[e] == '=') has_src = true;
    }
    // The views point into the caller's `html`, which must outlive the returned list.
    if (!has_src) found.push_back(html.substr(open_end + 1, close - open_end - 1));
    // Searching resumes after the 8 characters of "</script", so markup quoted inside a script is
    // not taken for another element.
    at = close + 8;
  }
  return found;
}

}  // namespace

// Extends a policy so that the inline scripts of this one page may run: their hashes are appended
// to the directive that governs scripts, and the other directives keep their order and text.
std::string page_policy(std::string_view policy, std::string_view html) {
  std::string hashes;
  std::vector<std::string> seen;
  for (std::string_view script : inline_scripts(html)) {
    std::string source = script_source(script);
    // Identical scripts share a hash, so it is listed once.
    if (std::find(seen.begin(), seen.end(), source) != seen.end()) continue;
    hashes += " " + source;
    seen.push_back(std::move(source));
  }
  // The directives, split at ";", trimmed.
  std::vector<std::string> directives;
  std::size_t from = 0;
  // `from` may equal the size after a closing ";", which yields an empty part that is dropped. The
  // next step puts it past the size and ends the loop.
  while (from <= policy.size()) {
    std::size_t end = policy.find(';', from);
    if (end == std::string_view::npos) end = policy.size();
    std::string_view part = policy.substr(from, end - from);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
    if (!part.empty()) directives.emplace_back(part);
    from = end + 1;
  }
  // Finds the first directive of that name, which must be given in lower case. The name has to end
  // there or be followed by white space, so "script-src-elem" is not taken for "script-src".
  const auto named = [&](std::string_view name) {
    return std::find_if(directives.begin(), directives.end(), [&](const std::string& d) {
      const std::string folded = lower(d);
      return folded.rfind(name, 0) == 0 && (folded.size() == name.size() || std::isspace(static_cast<unsigned char>(folded[name.size()])));
    });
  };
  if (auto script_src = named("script-src"); script_src != directives.end()) {
    *script_src += hashes;
  } else if (auto fallback = named("default-src"); fallback != directives.end()) {
    // A script-src replaces default-src for scripts instead of adding to it, so the fallback's
    // sources are copied. "default-src 'self'" stays and gains a companion "script-src 'self'
    // 'sha256-...'".
    directives.push_back("script-src" + fallback->substr(std::string_view("default-src").size()) + hashes);
  } else {
    directives.push_back("script-src 'self'" + hashes);
  }
  std::string out;
  for (const std::string& directive : directives) out += (out.empty() ? "" : "; ") + directive;
  return out;
}

// Reduces a request path to a table key without its leading "/": "/docs/?v=2" becomes "docs", and
// "/" becomes "index.html". The query and fragment are cut before decoding, so an encoded "%3F"
// stays part of the file name.
std::string asset_request_key(std::string_view request_path) {
  if (const auto cut = request_path.find_first_of("?#"); cut != std::string_view::npos) {
    request_path = request_path.substr(0, cut);
  }
  if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  std::string path = percent_decode(request_path);
  if (path.empty()) return "index.html";
  if (path.front() == '/') path.erase(0, 1);
  return path;
}

Result<AssetResponse> serve_asset(const AssetTable& table, std::string_view request_path, std::string_view origin,
                                  const std::optional<std::string>& csp) {
  const std::string path = asset_request_key(request_path);
  // Keys carry one leading "/"; candidates are built with it.
  const std::string candidates[] = {"/" + path, "/" + path + ".html", "/" + path + "/index.html", "/index.html"};
  const AssetEntry* entry = nullptr;
  // The first candidate present wins: the exact path, then the path as a page, then as a folder,
  // then the application's main page. A request for "docs" tries "/docs", "/docs.html",
  // "/docs/index.html" and "/index.html".
  for (size_t i = 0; i < std::size(candidates) && entry == nullptr; ++i) {
    if (i > 0) {
      target_logger(kAssetProtocolTarget)
          ->debug("asset `{}` not found; fallback to `{}`", path, candidates[i].substr(1));
    }
    entry = table.find(candidates[i]);
  }
  // Reached only when the table lacks "/index.html" as well, since that is the last candidate for
  // every path.
  if (entry == nullptr) return Error{"asset not found: " + path};

  auto body = table.read(*entry);
  if (!body) return Error{body.error()};
  AssetResponse response;
  response.status = 200;
  // The type follows the entry that was found, not the path asked for, so a fallback page is
  // served with the type of its own key.
  response.mime = std::string(mime_type_for(entry->key));
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(origin));
  response.body = std::move(body).value();
  response.key = std::string(entry->key);
  // The policy is built from the decompressed body, so the body must be in place first. Other
  // types, and calls without a policy, get no such header.
  if (csp && response.mime == "text/html") {
    response.headers.emplace_back("Content-Security-Policy", page_policy(*csp, response.body));
  }
  return response;
}

}  // namespace fw
