// The perfect-hash index of the asset table. One seeded 64-bit hash of a key
// gives its bucket and two slot values; each bucket carries a displacement
// pair (d0, d1) so that slot = (f1 + d0 * f2 + d1) mod n is a free slot for
// every key of the bucket. A lookup is one hash and one key comparison.
// shell/framework/src/asset_table.cpp computes the same hash; change both
// together.

const MASK64 = (1n << 64n) - 1n;
const FNV_OFFSET = 0xcbf29ce484222325n;
const FNV_PRIME = 0x100000001b3n;

// FNV-1a over the key's UTF-8 bytes from a seeded start, then the MurmurHash3
// finaliser so that every output bit depends on every input bit.
export function keyHash(key, seed) {
  let h = (FNV_OFFSET ^ seed) & MASK64;
  for (const byte of Buffer.from(key, "utf8")) {
    h ^= BigInt(byte);
    h = (h * FNV_PRIME) & MASK64;
  }
  h ^= h >> 33n;
  h = (h * 0xff51afd7ed558ccdn) & MASK64;
  h ^= h >> 33n;
  h = (h * 0xc4ceb9fe1a85ec53n) & MASK64;
  h ^= h >> 33n;
  return h;
}

// Bucket and slot values of a hash, for a table of n keys in `buckets` buckets.
export function split(h, n, buckets) {
  return {
    g: Number((h >> 42n) % BigInt(buckets)),
    f1: Number((h & 0x1fffffn) % BigInt(n)),
    f2: Number(((h >> 21n) & 0x1fffffn) % BigInt(n)),
  };
}

export function slotOf(f1, f2, d0, d1, n) {
  return Number((BigInt(f1) + BigInt(d0) * BigInt(f2) + BigInt(d1)) % BigInt(n));
}

// The seeds tried in turn (splitmix64), so the same keys always give the
// same index.
function* seeds() {
  let state = 0x9e3779b97f4a7c15n;
  for (;;) {
    state = (state + 0x9e3779b97f4a7c15n) & MASK64;
    let z = state;
    z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & MASK64;
    z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & MASK64;
    yield z ^ (z >> 31n);
  }
}

function tryPlace(keys, seed, n, buckets) {
  const grouped = Array.from({ length: buckets }, (_, index) => ({ index, members: [] }));
  for (let i = 0; i < keys.length; i++) {
    const { g, f1, f2 } = split(keyHash(keys[i], seed), n, buckets);
    grouped[g].members.push({ key: i, f1, f2 });
  }
  const taken = new Array(n).fill(-1);
  const displacements = new Array(buckets).fill(null).map(() => [0, 0]);
  const order = [...grouped].sort((a, b) => b.members.length - a.members.length);
  for (const bucket of order) {
    if (bucket.members.length === 0) break;
    let placed = null;
    search: for (let d0 = 0; d0 < n; d0++) {
      for (let d1 = 0; d1 < n; d1++) {
        const slots = bucket.members.map((m) => slotOf(m.f1, m.f2, d0, d1, n));
        if (new Set(slots).size !== slots.length) continue;
        if (slots.some((s) => taken[s] !== -1)) continue;
        placed = { d0, d1, slots };
        break search;
      }
    }
    if (!placed) return null;
    placed.slots.forEach((slot, i) => {
      taken[slot] = bucket.members[i].key;
    });
    displacements[bucket.index] = [placed.d0, placed.d1];
  }
  return { seed, displacements, slots: taken };
}

// keys: distinct strings. Returns { seed, displacements: [[d0, d1]...],
// slots: key index per slot }.
export function buildIndex(keys, { keysPerBucket = 5, maxSeeds = 1000 } = {}) {
  if (new Set(keys).size !== keys.length) throw new Error("asset keys must be distinct");
  const n = keys.length;
  if (n === 0) return { seed: 0n, displacements: [], slots: [] };
  const buckets = Math.ceil(n / keysPerBucket);
  let tried = 0;
  for (const seed of seeds()) {
    if (tried++ >= maxSeeds) break;
    const index = tryPlace(keys, seed, n, buckets);
    if (index) return index;
  }
  throw new Error(`no perfect hash found for ${n} keys after ${maxSeeds} seeds`);
}

// The slot of `key` in a built index, or -1 (as the C++ lookup computes it).
export function lookup(index, keys, key) {
  const n = index.slots.length;
  if (n === 0) return -1;
  const { g, f1, f2 } = split(keyHash(key, index.seed), n, index.displacements.length);
  const [d0, d1] = index.displacements[g];
  const slot = slotOf(f1, f2, d0, d1, n);
  return keys[index.slots[slot]] === key ? slot : -1;
}
