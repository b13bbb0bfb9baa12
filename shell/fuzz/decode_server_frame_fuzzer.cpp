/*
 * Feeds each libFuzzer input to check_decode_server_frame; a broken property is printed and aborts
 * the process, which the fuzzer records as a crash.
 */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frame_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (auto broken = quillmere::fuzz::check_decode_server_frame(input)) {
    std::fprintf(stderr, "decode_server_frame: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
