// Speed of the number conversions, and a count of the heap allocations each call
// makes: parse_entry and decimal_to_double make none, format_number at most the one of
// its returned text (only a text too long for the string's own buffer needs it).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "allocation_count.hpp"
#include "console/number/decimal_conversion.hpp"
#include "console/number/number_format.hpp"
#include "console/number/number_syntax.hpp"

namespace {

using varn::bench::measure;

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
