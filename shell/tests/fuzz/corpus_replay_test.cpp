// Replays the fuzzers' seed corpus (and anything added to it later, such as
// a minimised crash) through both frame readers under the ordinary build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../fuzz/frame_properties.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

fs::path corpus_dir() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / "corpus"; }

std::vector<fs::path> corpus_files() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus_dir())) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzCorpusReplay, EveryInputKeepsTheReaderProperties) {
  auto files = corpus_files();
  ASSERT_FALSE(files.empty()) << "no corpus under " << corpus_dir();
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string input{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(fuzz::check_decode_server_frame(input), std::nullopt) << file;
    EXPECT_EQ(fuzz::check_read_ack_body(input), std::nullopt) << file;
  }
}

}  // namespace
}  // namespace quillmere
