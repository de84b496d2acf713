// Speed of the number conversions, and a count of the heap allocations each call
// makes: parse_entry and decimal_to_double make none, format_number at most the one of
// its returned text (only a text too long for the string's own buffer needs it).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "console/decimal_conversion.hpp"
#include "console/number_format.hpp"
#include "console/number_syntax.hpp"

namespace {
std::atomic<std::size_t> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions; the array and nothrow
// forms end up here too. Not inlined, so that the compiler does not pair a call of
// free() with a new-expression and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Runs the loop, then reports the allocations per call and fails the case when
// there are more than allowed.
template <typename Body>
void measure(benchmark::State& state, double allowed_per_call, Body body) {
  const std::size_t before = allocations.load();
  for (auto _ : state) body();
  const double per_call =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["allocs/call"] = per_call;
  if (per_call > allowed_per_call) state.SkipWithError("more heap allocations than allowed");
}

void BM_FormatNumber(benchmark::State& state, double value, double allowed) {
  measure(state, allowed, [&] {
    benchmark::DoNotOptimize(value);
    std::string text = varn::format_number(value);
    benchmark::DoNotOptimize(text.data());
  });
}
// Texts of up to 15 characters fit the string's own buffer; longer ones need one block.
BENCHMARK_CAPTURE(BM_FormatNumber, frequency_450_0125, 450.0125, 0);
BENCHMARK_CAPTURE(BM_FormatNumber, bit_number_9, 9.0, 0);
BENCHMARK_CAPTURE(BM_FormatNumber, small_0_05, 0.05, 0);
BENCHMARK_CAPTURE(BM_FormatNumber, exponent_1_5e300, 1.5e300, 0);
BENCHMARK_CAPTURE(BM_FormatNumber, sixteen_digits_9_95, 9.95, 1);
BENCHMARK_CAPTURE(BM_FormatNumber, longest_text, -12345678901234567e-320, 1);

void BM_DecimalToDouble(benchmark::State& state, std::string_view digits, std::int64_t p,
                        std::int64_t x) {
  measure(state, 0, [&] {
    benchmark::DoNotOptimize(digits);
    auto r = varn::decimal_to_double(false, digits, p, x);
    benchmark::DoNotOptimize(r);
  });
}
BENCHMARK_CAPTURE(BM_DecimalToDouble, frequency_450_0125, "4500125", 3, 0);
BENCHMARK_CAPTURE(BM_DecimalToDouble, eighteen_digits_e300, "123456789012345678", 1, 300);
BENCHMARK_CAPTURE(BM_DecimalToDouble, three_factors_e_minus_330, "123456789012345678", 1, -330);

void BM_ParseEntry(benchmark::State& state, std::string text) {
  measure(state, 0, [&] {
    benchmark::DoNotOptimize(text.data());
    auto r = varn::parse_entry(text);
    benchmark::DoNotOptimize(r);
  });
}
BENCHMARK_CAPTURE(BM_ParseEntry, frequency_450_0125, std::string("450.0125"));
BENCHMARK_CAPTURE(BM_ParseEntry, blanks_around_146_5, std::string("   146.5   "));
BENCHMARK_CAPTURE(BM_ParseEntry, empty, std::string(""));
BENCHMARK_CAPTURE(BM_ParseEntry, largest_double, std::string("1.7976931348623157E308"));
BENCHMARK_CAPTURE(BM_ParseEntry, hexadecimal, std::string("&HFFFF"));
BENCHMARK_CAPTURE(BM_ParseEntry, overflow, std::string("1E309"));
BENCHMARK_CAPTURE(BM_ParseEntry, longest_entry_255_digits, std::string(255, '7'));

}  // namespace
