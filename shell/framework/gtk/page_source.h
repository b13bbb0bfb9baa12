// Where the custom scheme's answers come from: a path under the pages'
// origin in, the bytes and their MIME type out, or nothing (not found).
// Today: a folder named by QM_PAGES_DIR, else a built-in placeholder page;
// the embedded asset table plugs in here later.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fw::gtk {

struct PageAsset {
  std::string bytes;
  std::string mime;
};

using PageSource = std::function<std::optional<PageAsset>(std::string_view path)>;

// Files under `root`; a path that would leave it is not found.
PageSource directory_page_source(std::filesystem::path root);
// One small page (title "Quillmere") for every ".html" path.
PageSource placeholder_page_source();
// QM_PAGES_DIR when set, else the placeholder.
PageSource default_page_source();

// "text/html", "text/javascript", ... by file extension.
std::string mime_for(std::string_view path);
// "/" and "" name "index.html"; the leading slash is dropped.
std::string asset_path(std::string_view request_path);

}  // namespace fw::gtk
