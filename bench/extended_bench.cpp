// The two extended implementations side by side: one operation over a ring of
// frequency-like operands, so that every call sees fresh values. Figures are per
// operation.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>

#include "console/number/extended_hardware.hpp"
#include "console/number/extended_software.hpp"

namespace varn {
namespace {

constexpr std::size_t ring_size = 1024;  // a power of two, so that the index wraps with a mask

template <class T>
std::array<T, ring_size> operands(double seed) {
  std::array<T, ring_size> out;
  double v = seed;
  for (T& x : out) {
    // Spread over 0.001 to 1000.
    v = std::fmod(v * 1.6180339887498949 + 0.123456789, 1000.0) + 0.001;
    x = T::from_double(v);
  }
  return out;
}

template <class T, class Operation>
void run_binary(benchmark::State& state, Operation op) {
  const auto a = operands<T>(0.5);
  const auto b = operands<T>(0.25);
  std::size_t i = 0;
  for (auto _ : state) {
    T r = op(a[i], b[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (ring_size - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

template <class T>
void BM_Add(benchmark::State& state) {
  run_binary<T>(state, [](T x, T y) { return x + y; });
}
template <class T>
void BM_Subtract(benchmark::State& state) {
  run_binary<T>(state, [](T x, T y) { return x - y; });
}
template <class T>
void BM_Multiply(benchmark::State& state) {
  run_binary<T>(state, [](T x, T y) { return x * y; });
}
template <class T>
void BM_Divide(benchmark::State& state) {
  run_binary<T>(state, [](T x, T y) { return x / y; });
}
template <class T>
void BM_ToDouble(benchmark::State& state) {
  const auto a = operands<T>(0.5);
  const auto b = operands<T>(0.25);
  std::array<T, ring_size> products;
  for (std::size_t k = 0; k < ring_size; ++k)
    products[k] = a[k] * b[k];  // full 64-bit significands
  std::size_t i = 0;
  for (auto _ : state) {
    double d = products[i].to_double();
    benchmark::DoNotOptimize(d);
    i = (i + 1) & (ring_size - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

#ifdef VARN_HAS_HARDWARE_EXTENDED
BENCHMARK_TEMPLATE(BM_Add, HardwareExtended);
BENCHMARK_TEMPLATE(BM_Subtract, HardwareExtended);
BENCHMARK_TEMPLATE(BM_Multiply, HardwareExtended);
BENCHMARK_TEMPLATE(BM_Divide, HardwareExtended);
BENCHMARK_TEMPLATE(BM_ToDouble, HardwareExtended);
#endif
BENCHMARK_TEMPLATE(BM_Add, SoftwareExtended);
BENCHMARK_TEMPLATE(BM_Subtract, SoftwareExtended);
BENCHMARK_TEMPLATE(BM_Multiply, SoftwareExtended);
BENCHMARK_TEMPLATE(BM_Divide, SoftwareExtended);
BENCHMARK_TEMPLATE(BM_ToDouble, SoftwareExtended);

}  // namespace
}  // namespace varn
