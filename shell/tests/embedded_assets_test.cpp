// The embedded table against the pages' build it was made from: every file
// is in it, every entry decompresses back to its file with its hash, and
// every file a page, script or style sheet references is there too (a
// missing chunk would otherwise be answered with the host page).
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "embedded_assets.h"

namespace {

namespace fs = std::filesystem;

const fw::AssetTable& table() { return quillmere::embedded_assets(); }

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string csp_hash(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  std::string base64(4 * ((size + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), digest, static_cast<int>(size));
  base64.resize(static_cast<size_t>(written));
  return "'sha256-" + base64 + "'";
}

TEST(EmbeddedAssets, HoldsEveryFileOfThePagesBuild) {
  std::set<std::string> keys;
  for (const auto& file : fs::recursive_directory_iterator(QM_PAGES_DIR)) {
    if (!file.is_regular_file()) continue;
    keys.insert("/" + fs::relative(file.path(), QM_PAGES_DIR).generic_string());
  }
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.size(), table().entries.size());
  for (const auto& key : keys) EXPECT_NE(table().find(key), nullptr) << key;
  EXPECT_NE(table().find("/index.html"), nullptr);
}

TEST(EmbeddedAssets, EveryEntryDecompressesToItsFileWithItsHash) {
  size_t scripts = 0;
  for (const fw::AssetEntry& entry : table().entries) {
    auto bytes = table().read(entry);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(bytes.value(), read_file(fs::path(QM_PAGES_DIR) / std::string(entry.key.substr(1)))) << entry.key;
    EXPECT_EQ(entry.hash, csp_hash(bytes.value())) << entry.key;
    if (entry.key.ends_with(".js") || entry.key.ends_with(".mjs")) {
      ASSERT_LT(scripts, table().script_hashes.size());
      EXPECT_EQ(table().script_hashes[scripts++], entry.hash) << entry.key;
    }
  }
  EXPECT_EQ(scripts, table().script_hashes.size());
}

TEST(EmbeddedAssets, EveryReferencedFileIsInTheTable) {
  // Absolute references ("/assets/x-Ab12.js" in pages and style sheets) and
  // the relative imports between chunks ("./x-Ab12.js").
  const std::regex reference(R"re((/assets/|\./)([A-Za-z0-9_.@~-]+\.(js|mjs|css|woff2?|svg|png|jpe?g|webp|m4a|wasm)))re");
  size_t checked = 0;
  for (const fw::AssetEntry& entry : table().entries) {
    const std::string_view key = entry.key;
    if (!(key.ends_with(".html") || key.ends_with(".js") || key.ends_with(".css"))) continue;
    auto text = table().read(entry);
    ASSERT_TRUE(text.ok());
    const std::string folder = std::string(key.substr(0, key.rfind('/') + 1));
    for (std::sregex_iterator it(text.value().begin(), text.value().end(), reference), end; it != end; ++it) {
      const std::string target = ((*it)[1] == "./" ? folder : std::string("/assets/")) + (*it)[2].str();
      EXPECT_NE(table().find(target), nullptr) << key << " references " << target;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0u);
}

}  // namespace
