// The asset protocol's costs: one lookup (hash + key comparison), and
// serving the largest script (lookup + decompression into a fresh buffer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "embedded_assets.h"

namespace {

const fw::AssetTable& table() { return quillmere::embedded_assets(); }

// Scans the whole table for the biggest entry with a ".js" key, so the table must hold at least
// one. Equal sizes keep the earlier entry: with 10, 30 and 30 the second one stays. The reference
// points into the table's own entries.
const fw::AssetEntry& largest_script() {
  const auto& entries = table().entries;
  const fw::AssetEntry* best = nullptr;
  for (const auto& e : entries) {
    if (e.key.ends_with(".js") && (best == nullptr || e.size > best->size)) best = &e;
  }
  return *best;
}

void BM_Lookup(benchmark::State& state) {
  // Copied before the loop, so the scan for the largest script is not timed.
  const std::string key(largest_script().key);
  for (auto _ : state) benchmark::DoNotOptimize(table().find(key));
}
BENCHMARK(BM_Lookup);

void BM_LookupMiss(benchmark::State& state) {
  const std::string key = "/assets/missing-00000000.js";
  for (auto _ : state) benchmark::DoNotOptimize(table().find(key));
}
BENCHMARK(BM_LookupMiss);

void BM_ServeLargestScript(benchmark::State& state) {
  const std::string path(largest_script().key);
  for (auto _ : state) {
    // Made anew in each pass, so building and freeing the response both count towards the time.
    auto response = fw::serve_asset(table(), path, "quillmere://localhost");
    benchmark::DoNotOptimize(response);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * largest_script().size);
  state.SetLabel(path + " (" + std::to_string(largest_script().size) + " bytes)");
}
BENCHMARK(BM_ServeLargestScript)->Unit(benchmark::kMicrosecond);

void BM_ServeHostPageFallback(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(fw::serve_asset(table(), "/signup/verify", "quillmere://localhost"));
}
BENCHMARK(BM_ServeHostPageFallback)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main(), which must stand outside the unnamed namespace to be the program's entry point.
BENCHMARK_MAIN();
