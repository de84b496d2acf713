// compute_link_chart in each calculation mode. The counter allocs/call counts the
// heap allocations made inside the timed loop; it must be 0.

#include <benchmark/benchmark.h>

#include "allocation_count.hpp"
#include "calc/links/divider_arithmetic.hpp"

namespace {

void run(benchmark::State& state, const varn::PassInputs& inputs, varn::Mode mode) {
  varn::PassInputs in = inputs;
  varn::bench::measure(state, 0, [&] {
    benchmark::DoNotOptimize(in);
    varn::LinkChart chart = varn::compute_link_chart(in, mode);
    benchmark::DoNotOptimize(chart);
  });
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
