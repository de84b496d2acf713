#include "app/formats/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "calc/links/exact_decimal.hpp"
#include "console/number/number_format.hpp"

namespace varn {
namespace {

// The number format's own text, without its sign blank: what number_text must give.
std::string format_text(double value) {
  std::string text = format_number(value);
  if (text.starts_with(' ')) text.erase(0, 1);
  return text;
}

TEST(NumberText, AValueAsTypedIsWrittenAsTheNumberFormatWritesIt) {
  for (const double value :
       {0.0, -0.0, 0.5, -0.5, 0.05, 0.000001, 1.0, 10.7, 21.4, 6.25, 146.52, 450.0125,
        999999.999999, -999999.5, 1e6, 10.69999980926514, 1e16, 1.0 / 3, 123456.0625}) {
    EXPECT_EQ(number_text(value), format_text(value)) << std::hexfloat << value;
  }
  // Each power of ten a plan's values span, and the doubles either side of it: where
  // the count of digits before the point changes.
  for (int power = -7; power <= 6; ++power) {
    const double exact = std::pow(10.0, power);
    for (const double value : {exact, std::nextafter(exact, 0.0), std::nextafter(exact, 1e9),
                               exact * 9.5, exact * 9.999999}) {
      EXPECT_EQ(number_text(value), format_text(value)) << std::hexfloat << value;
    }
  }
  std::mt19937_64 random(20240503);
  for (int round = 0; round < 100000; ++round) {
    const auto whole = static_cast<double>(random() % 2000000000000);
    double value = whole / std::pow(10.0, static_cast<double>(random() % 8));
    if (round % 3 == 0) value = std::nextafter(value, 0.0);  // a bit beside it
    if (random() % 2 == 0) value = -value;
    EXPECT_EQ(number_text(value), format_text(value)) << std::hexfloat << value;
  }
}

// The kept texts are those of their own numbers, however the numbers come and go: more
// numbers than are kept, in turn and at random, 0 beside -0.
TEST(NumberText, KeptTextsAreTheTextsOfTheirNumbers) {
  const std::vector<double> values = {10.7, 21.4, 5, 6.25, 0.0, -0.0, 12.5, 0.1 + 0.2, 455};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
  NumberTexts texts;
  for (int round = 0; round < 2000; ++round) {
    const double value = round < 100 ? values[static_cast<std::size_t>(round) % values.size()]
                                     : values[pick(random)];
    std::string kept = "a,";
    texts.append(kept, value);
    EXPECT_EQ(kept, "a," + number_text(value)) << std::hexfloat << value;
  }
}

// A frequency's text is told to be its decimal's only where ExactDecimal writes that
// decimal the same: then a later place copies it for the same decimal. Values of few
// decimals and not, below 1 (no zero before the point) and zero, each against its
// shortest decimal and against another.
TEST(NumberText, ATextIsToldToBeADecimalsOnlyWhereItIs) {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.25,
                                1.0,
                                10.7,
                                146.52,
                                450.0125,
                                -5.0,
                                1e6,
                                1e16,
                                1.0 / 3,
                                10.69999980926514,
                                999999.999999};
  std::mt19937_64 random(20261227);
  for (int round = 0; round < 20000; ++round) {
    const auto whole = static_cast<double>(random() % 2000000000);
    values.push_back((random() % 2 == 0 ? 1 : -1) * whole /
                     std::pow(10.0, static_cast<double>(random() % 9)));
  }
  const ExactDecimal other = ExactDecimal::from_shortest(146.0125);
  for (const double value : values) {
    const ExactDecimal shortest = ExactDecimal::from_shortest(value);
    for (const ExactDecimal* decimal : {&shortest, &other}) {
      std::string out = "a,";
      const WrittenDecimal written = append_number_text_of(out, value, *decimal);
      EXPECT_EQ(out, "a," + number_text(value)) << std::hexfloat << value;
      EXPECT_EQ(out.substr(written.at, written.size), number_text(value));
      if (written.decimal != nullptr) {
        EXPECT_EQ(written.decimal, decimal);
        EXPECT_EQ(number_text(value), decimal->to_string()) << std::hexfloat << value;
      }
      // The same number's text once more: a copy, still told to be the same decimal's.
      std::string twice = out;
      const WrittenDecimal again = append_written(twice, written);
      EXPECT_EQ(twice, out + number_text(value));
      EXPECT_EQ(twice.substr(again.at, again.size), number_text(value));
      EXPECT_EQ(again.decimal, written.decimal);
      // A decimal written after it: copied where it is the same, else its own text.
      for (const ExactDecimal* later : {&shortest, &other}) {
        std::string copied = out;
        append_decimal(copied, *later, written);
        EXPECT_EQ(copied, out + later->to_string()) << std::hexfloat << value;
      }
    }
  }
  // Most values a plan holds are told so: the copies are taken.
  std::string out;
  EXPECT_NE(append_number_text_of(out, 146.52, ExactDecimal::from_shortest(146.52)).decimal,
            nullptr);
}

}  // namespace
}  // namespace varn
