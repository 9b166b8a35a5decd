// Serving cost of one page load (every asset looked up and decompressed),
// and the table's lookup alone against a hash map of the same keys.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "core/asset_table.h"

namespace {

void serve_every_asset(benchmark::State& state) {
  const auto& table = tekrin::embedded_assets();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& entry : table.entries()) {
      // Handing the result to DoNotOptimize keeps the compiler from dropping the work being
      // measured.
      auto served = tekrin::serve_asset(table, entry.key, {});
      benchmark::DoNotOptimize(served);
      bytes += served->body.size();
    }
  }
  // bytes adds up the served body sizes over all iterations, the total the library divides by time
  // to give a rate.
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(serve_every_asset)->Unit(benchmark::kMillisecond);

void lookup_sorted_table(benchmark::State& state) {
  const auto& table = tekrin::embedded_assets();
  // One iteration looks up every key once, so the reported time is for the whole table, not for
  // one find. The hash map benchmark loops the same way, which keeps the two comparable.
  for (auto _ : state)
    for (const auto& entry : table.entries()) benchmark::DoNotOptimize(table.find(entry.key));
}
BENCHMARK(lookup_sorted_table);

void lookup_hash_map(benchmark::State& state) {
  const auto& table = tekrin::embedded_assets();
  std::unordered_map<std::string_view, const tekrin::AssetEntry*> map;
  // The map is filled before the timed loop, so only its lookups are measured. It holds views of
  // the keys and the entries' addresses, so the table's entries must stay in place.
  for (const auto& entry : table.entries()) map.emplace(entry.key, &entry);
  for (auto _ : state)
    for (const auto& entry : table.entries()) benchmark::DoNotOptimize(map.find(entry.key));
}
BENCHMARK(lookup_hash_map);

}  // namespace

int main(int argc, char** argv) {
  std::size_t raw = 0, stored = 0;
  for (const auto& entry : tekrin::embedded_assets().entries()) {
    raw += entry.raw_size;
    stored += entry.stored_size;
    std::printf("  %-48.*s %9zu raw %9zu stored\n", static_cast<int>(entry.key.size()), entry.key.data(),
                entry.raw_size, entry.stored_size);
  }
  std::printf("asset table: %zu files, %zu bytes raw, %zu bytes stored\n", tekrin::embedded_assets().entries().size(),
              raw, stored);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
