/*
 * Answers page requests through closures that take a request path and give back bytes with a MIME
 * type, or nothing when there is no such page. The source is chosen once from the environment, and
 * the closure then serves each request on its own. Both sources normalise the path first, so the
 * root request and "index.html" get the same answer.
 */
#include "page_source.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace fw::gtk {

std::string mime_for(std::string_view path) {
  static const std::map<std::string, std::string, std::less<>> by_extension = {
      {".html", "text/html"},         {".js", "text/javascript"},   {".mjs", "text/javascript"},
      {".css", "text/css"},           {".json", "application/json"}, {".svg", "image/svg+xml"},
      {".png", "image/png"},          {".jpg", "image/jpeg"},       {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},          {".webp", "image/webp"},      {".ico", "image/x-icon"},
      {".woff", "font/woff"},         {".woff2", "font/woff2"},     {".ttf", "font/ttf"},
      {".mp3", "audio/mpeg"},         {".wav", "audio/wav"},        {".ogg", "audio/ogg"},
      {".wasm", "application/wasm"},  {".txt", "text/plain"},       {".map", "application/json"},
  };
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  // A dot counts only in the last segment: "v1.2/readme" has its dot before the slash and gets the
  // fallback type. The lookup is case-sensitive, so ".PNG" does too.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    if (auto found = by_extension.find(path.substr(dot)); found != by_extension.end()) return found->second;
  }
  return "application/octet-stream";
}

// Strips every leading slash, so "//app.js" becomes "app.js"; one left over would make the path
// absolute and fail stays_inside.
std::string asset_path(std::string_view request_path) {
  while (!request_path.empty() && request_path.front() == '/') request_path.remove_prefix(1);
  return request_path.empty() ? "index.html" : std::string(request_path);
}

namespace {

// A relative path of plain names only: no "..", no root, no empty segment.
bool stays_inside(const std::filesystem::path& relative) {
  if (relative.empty() || relative.has_root_path()) return false;
  for (const auto& part : relative) {
    // A trailing slash yields an empty last part, so "docs/" is refused.
    if (part == ".." || part == "." || part.empty()) return false;
  }
  return true;
}

std::optional<std::string> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

PageSource directory_page_source(std::filesystem::path root) {
  return [root = std::move(root)](std::string_view request_path) -> std::optional<PageAsset> {
    const std::string path = asset_path(request_path);
    const std::filesystem::path relative(path);
    if (!stays_inside(relative)) return std::nullopt;
    // A link inside the folder must not lead out of it either.
    std::error_code ec;
    // Both sides are resolved, since the root may itself be a link; a missing file fails here
    // through `ec`.
    const auto base = std::filesystem::canonical(root, ec);
    if (ec) return std::nullopt;
    const auto file = std::filesystem::canonical(base / relative, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // Compares whole components, not characters: with base /srv/pages, the file
    // /srv/pages-old/a.js stops at "pages" and is refused.
    const auto [end, _] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (end != base.end()) return std::nullopt;
    auto bytes = read_file(file);
    if (!bytes) return std::nullopt;
    // The type follows the requested name, not a link's target.
    return PageAsset{std::move(*bytes), mime_for(path)};
  };
}

PageSource placeholder_page_source() {
  return [](std::string_view request_path) -> std::optional<PageAsset> {
    // "/" passes as "index.html"; "/settings" has no extension and is not found.
    if (mime_for(asset_path(request_path)) != "text/html") return std::nullopt;
    return PageAsset{
        "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Quillmere</title></head>\n"
        "<body><p>Quillmere</p></body></html>\n",
        "text/html"};
  };
}

PageSource default_page_source() {
  // An empty value counts as unset.
  if (const char* dir = std::getenv("QM_PAGES_DIR"); dir != nullptr && *dir != '\0') {
    return directory_page_source(dir);
  }
  return placeholder_page_source();
}

}  // namespace fw::gtk
