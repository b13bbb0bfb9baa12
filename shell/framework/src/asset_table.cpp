/*
 * Looks up embedded assets in a perfect hash table and unpacks them. A lookup hashes the key once,
 * splits the hash into three parts and probes a single slot, so it needs neither a loop nor
 * collision handling. The entry it returns locates the compressed bytes in the shared blob for
 * reading. The table must have been built with the same hash and `hash_key`, or keys land in the
 * wrong slots.
 */
#include <brotli/decode.h>

#include "fw/assets.h"

namespace fw {

// FNV-1a from a seeded start, then the MurmurHash3 finaliser. Kept equal to
// keyHash in shell/tools/assets/phf.mjs.
uint64_t asset_key_hash(std::string_view key, uint64_t hash_key) {
  uint64_t h = 0xcbf29ce484222325ULL ^ hash_key;
  for (unsigned char byte : key) {
    h ^= byte;
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

const AssetEntry* AssetTable::find(std::string_view key) const {
  const uint64_t n = entries.size();
  // Also guards the remainders below against division by zero.
  if (n == 0 || displacements.empty()) return nullptr;
  const uint64_t h = asset_key_hash(key, hash_key);
  // The top 22 bits choose the displacement pair, and two separate groups of 21 low bits give `f1`
  // and `f2`.
  const uint64_t g = (h >> 42) % displacements.size();
  const uint64_t f1 = (h & 0x1fffff) % n;
  const uint64_t f2 = ((h >> 21) & 0x1fffff) % n;
  const AssetDisplacement& d = displacements[g];
  const AssetEntry& entry = entries[(f1 + d.d0 * f2 + d.d1) % n];
  // An unknown key also lands on some slot, so the stored key decides.
  return entry.key == key ? &entry : nullptr;
}

Result<std::string> AssetTable::read(const AssetEntry& entry) const {
  std::string out(entry.size, '\0');
  // Holds the buffer's capacity going in and the number of bytes written coming out; a result
  // shorter than the recorded size is an error too.
  size_t out_size = out.size();
  const auto status = BrotliDecoderDecompress(entry.compressed_size, blob + entry.offset, &out_size,
                                              reinterpret_cast<uint8_t*>(out.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || out_size != entry.size) {
    return Error{"asset " + std::string(entry.key) + " does not decompress"};
  }
  return out;
}

}  // namespace fw
