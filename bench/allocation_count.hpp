#pragma once
// A count of the heap allocations made through the global operator new, which
// allocation_count.cpp replaces for the whole benchmark program.

#include <benchmark/benchmark.h>

#include <cstddef>

namespace varn::bench {

[[nodiscard]] std::size_t allocations_so_far();

// Runs the timed loop, reports the allocations per call as a counter, and fails the
// case when there are more than allowed.
template <typename Body>
void measure(benchmark::State& state, double allowed_per_call, Body body) {
  const std::size_t before = allocations_so_far();
  for (auto _ : state) body();
  const double calls = state.iterations() == 0 ? 1.0 : static_cast<double>(state.iterations());
  const double per_call = static_cast<double>(allocations_so_far() - before) / calls;
  state.counters["allocs/call"] = per_call;
  if (per_call > allowed_per_call) state.SkipWithError("more heap allocations than allowed");
}

}  // namespace varn::bench
