// The asset protocol: which entry answers a request path, and the response.
#include "fw/assets.h"
#include "target_log.h"

namespace fw {

namespace {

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
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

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

Result<AssetResponse> serve_asset(const AssetTable& table, std::string_view request_path, std::string_view origin) {
  const std::string path = asset_request_key(request_path);
  // Keys carry one leading "/"; candidates are built with it.
  const std::string candidates[] = {"/" + path, "/" + path + ".html", "/" + path + "/index.html", "/index.html"};
  const AssetEntry* entry = nullptr;
  for (size_t i = 0; i < std::size(candidates) && entry == nullptr; ++i) {
    if (i > 0) {
      target_logger(kAssetProtocolTarget)
          ->debug("asset `{}` not found; fallback to `{}`", path, candidates[i].substr(1));
    }
    entry = table.find(candidates[i]);
  }
  if (entry == nullptr) return Error{"asset not found: " + path};

  auto body = table.read(*entry);
  if (!body) return Error{body.error()};
  AssetResponse response;
  response.status = 200;
  response.mime = std::string(mime_type_for(entry->key));
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(origin));
  response.body = std::move(body).value();
  response.key = std::string(entry->key);
  return response;
}

}  // namespace fw
