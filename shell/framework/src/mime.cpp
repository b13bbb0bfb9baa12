/*
 * Picks a content type by comparing the end of a path, from its last dot on, with a fixed table,
 * ignoring ASCII case. What the table lacks is served as plain bytes, application/octet-stream.
 */
#include <array>
#include <utility>

#include "fw/assets.h"

namespace fw {

std::string_view mime_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> by_extension{{
      {".html", "text/html"},      {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},        {".json", "application/json"}, {".map", "application/json"},
      {".svg", "image/svg+xml"},   {".png", "image/png"},         {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},     {".gif", "image/gif"},         {".webp", "image/webp"},
      {".ico", "image/x-icon"},    {".woff", "font/woff"},        {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},        {".m4a", "audio/mp4"},         {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},       {".ogg", "audio/ogg"},         {".wasm", "application/wasm"},
      {".txt", "text/plain"},      {".webmanifest", "application/manifest+json"},
      {".xml", "application/xml"},
  }};
  // The dot must be in the last segment: `/v1.2/readme` has its last dot before its last slash and
  // so no extension, while `/a.min.JS` gives `.JS`.
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  const std::string_view extension = path.substr(dot);
  for (const auto& [ext, mime] : by_extension) {
    if (ext.size() != extension.size()) continue;
    bool same = true;
    for (size_t i = 0; i < ext.size() && same; ++i) {
      const char c = extension[i];
      // Only the path's letter is lowered, so table entries must be in lower case. The equal sizes
      // checked above keep both indexes in range.
      same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == ext[i];
    }
    if (same) return mime;
  }
  return "application/octet-stream";
}

}  // namespace fw
