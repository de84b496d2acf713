// compute_link_chart in each calculation mode. The counter allocs_per_call counts the
// heap allocations made inside the timed loop; it should be 0.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "calc/divider_arithmetic.hpp"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void run(benchmark::State& state, const varn::PassInputs& inputs, varn::Mode mode) {
  varn::PassInputs in = inputs;
  const long long before = allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    varn::LinkChart chart = varn::compute_link_chart(in, mode);
    benchmark::DoNotOptimize(chart);
  }
  const long long made = allocations.load() - before;
  state.counters["allocs_per_call"] =
      static_cast<double>(made) / static_cast<double>(state.iterations() == 0 ? 1 : state.iterations());
}

void BM_LinkChartHighBand(benchmark::State& state) {
  run(state, varn::PassInputs{450.0125, 460.0125, 0, 0}, varn::Mode::HighBand);
}
void BM_LinkChartStep5k(benchmark::State& state) {
  run(state, varn::PassInputs{148.0125, 152.5, 21.4, 5}, varn::Mode::Step5k);
}
void BM_LinkChartStep6k25(benchmark::State& state) {
  run(state, varn::PassInputs{150.00625, 160.00625, 21.4, 6.25}, varn::Mode::Step6k25);
}

BENCHMARK(BM_LinkChartHighBand);
BENCHMARK(BM_LinkChartStep5k);
BENCHMARK(BM_LinkChartStep6k25);

}  // namespace
