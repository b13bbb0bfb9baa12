/*
 * Rebuilds the argument list from Linux's /proc/self/cmdline, so callers need no argc or argv; if
 * the file cannot be read, the list is empty.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fw/app.h"

namespace fw {

std::vector<std::string> process_args() {
  // NUL-separated, each argument ends with a NUL.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    // Two NULs in a row yield an empty argument, which keeps its place in the list.
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

}  // namespace fw
