// The long differential sweep of the two extended implementations: many millions of
// operand pairs, every result compared bit for bit, a table of cases and mismatches
// per operation at the end. Exit status 1 when anything differs.
//
//   extended_sweep [--pairs N] [--seed S]     (N random pairs; default 20000000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/support/extended_differential.hpp"

#ifdef VARN_HAS_HARDWARE_EXTENDED

int main(int argc, char** argv) {
  std::uint64_t pairs = 20000000;
  std::uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    const std::uint64_t value = std::strtoull(argv[i + 1], nullptr, 10);
    if (option == "--pairs") {
      pairs = value;
    } else if (option == "--seed") {
      seed = value;
    } else {
      std::fprintf(stderr, "usage: extended_sweep [--pairs N] [--seed S]\n");
      return 2;
    }
  }

  const auto start = std::chrono::steady_clock::now();
  varn::differential::Sweep sweep(seed);
  sweep.run_specials();
  sweep.run_pairs(pairs);
  sweep.run_frequencies(pairs / 4);
  sweep.run_integer_rounding(pairs / 4);
  sweep.run_conversions_in(pairs / 4);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("seed %llu, %llu random pairs (each in both orders), %llu frequency cases, %.1f s\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(pairs),
              static_cast<unsigned long long>(pairs / 4), seconds);
  std::fputs(sweep.report().c_str(), stdout);
  std::printf("total %llu cases, %llu mismatches\n",
              static_cast<unsigned long long>(sweep.total_cases()),
              static_cast<unsigned long long>(sweep.total_mismatches()));
  return sweep.total_mismatches() == 0 ? 0 : 1;
}

#else

int main() {
  std::fputs(
      "extended_sweep: long double is not the x87 format here; there is no hardware to compare "
      "with\n",
      stdout);
  return 0;
}

#endif
