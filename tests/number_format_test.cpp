#include "console/number/number_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace varn {
namespace {

struct NumberText {
  double value;
  const char* text;     // the sign character, then the digits
  std::size_t written;  // what the screen or printer writes: the text and one blank
};

TEST(NumberFormat, NumberTexts) {
  const NumberText cases[] = {
      {450.0125, " 450.0125", 10},
      {148.05, " 148.05", 8},
      {72, " 72", 4},
      {0.5, " .5", 4},
      {0.05, " .05", 5},
      {0.0, " 0", 3},
      {-0.0, " 0", 3},
      {-5, "-5", 3},
      {-0.5, "-.5", 4},
      {9.95, " 9.949999999999999", 19},
      {1234567890123456.0, " 1234567890123456", 18},
      {1e15, " 1000000000000000", 18},
      {1e16, " 1D+16", 7},
      {12345678901234567.0, " 1.234567890123457D+16", 23},
      {1e-16, " .0000000000000001", 19},
      {1e-17, " 1D-17", 7},
      {1.5e300, " 1.5D+300", 10},
      {1234567890123456.5, " 1234567890123456", 18},
  };
  for (const NumberText& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = format_number(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size() + 1, c.written);
  }
}

TEST(NumberFormat, EachBitNumberIsOneDigit) {
  for (int bit = 0; bit <= 9; ++bit) {
    EXPECT_EQ(format_number(bit), std::string(" ") + static_cast<char>('0' + bit));
  }
}

// Where fixed notation ends: at most 16 places before the point and 16 after it.
TEST(NumberFormat, FixedAndExponentNotationBoundaries) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0x1.f9add3746f659p-4, " .1234567890123456"},      // 16 digits, 16 places after the point
      {0x1.948b0f90591e1p-7, " 1.234567890123456D-02"},  // 17 places: exponent, leading zero
      {0x1.c12218377de66p+46, " 123456789012345.6"},
      {0x1.1c8a80c47e870p-53, " 1.234D-16"},  // 1.234e-16 needs 19 places
      {1.5e-5, " .000015"},
      {-1.5e-17, "-1.5D-17"},
      {1e100, " 1D+100"},
      {1e-100, " 1D-100"},
      {-1e22, "-1D+22"},
      {0x1.52d02c7e14af6p+76, " 9.999999999999999D+22"},  // the double nearest 10^23
      {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
      {std::numeric_limits<double>::min(), " 2.225073858507201D-308"},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
      {-std::numeric_limits<double>::denorm_min(), "-4.940656458412465D-324"},
      {1, " 1"},
      {0.1, " .1"},
      {100, " 100"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_number(c.value), c.text) << c.text;
}

// Outside what the program writes, but a text all the same.
TEST(NumberFormat, NotFiniteValuesGiveAFixedText) {
  EXPECT_EQ(format_number(std::numeric_limits<double>::infinity()), " Inf");
  EXPECT_EQ(format_number(-std::numeric_limits<double>::infinity()), "-Inf");
  EXPECT_EQ(format_number(std::numeric_limits<double>::quiet_NaN()), " NaN");
}

// A remainder of exactly one half at the 17th significant digit, or a little above
// it, is rounded down by the digit generation; printf (ties to even, exact) differs.
TEST(NumberFormat, NearTiesFollowTheDigitGeneration) {
  const struct {
    double value;
    const char* text;
    const char* printf_text;  // %.16g, to show each case really is a near-tie
  } cases[] = {
      // Exact halves.
      {1234567890123457.5, " 1234567890123457", "1234567890123458"},
      {123456789012345.75, " 123456789012345.7", "123456789012345.8"},
      // 49.12241443134481|500010…: 0.00001 of a unit above one half.
      {0x1.88fab46ad979bp+5, " 49.12241443134481", "49.12241443134482"},
      // 749.298894423621|0500094…: down, and the trailing zero goes.
      {0x1.76a6422c27346p+9, " 749.298894423621", "749.2988944236211"},
      // 1.790829816520768|500050…e-4.
      {0x1.779071953961ap-13, " 1.790829816520768D-04", "0.0001790829816520769"},
      // 389.8032562823741|500324…: still down, by the scaling's own roundings.
      {0x1.85cda234271a8p+8, " 389.8032562823741", "389.8032562823742"},
      // 199.2155782351143|500363…: up, by a hair of the added 922 × 2^-64.
      {0x1.8e6e60453b175p+7, " 199.2155782351144", "199.2155782351144"},
      // 61.00908306632193|500718…: far enough above one half to go up.
      {0x1.e8129a248666ap+5, " 61.00908306632194", "61.00908306632194"},
  };
  for (const auto& c : cases) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.16g", c.value);
    EXPECT_STREQ(printed, c.printf_text);
    EXPECT_EQ(format_number(c.value), c.text);
  }
}

// The digits and decimal exponent a number text stands for: "-1.25D-03" gives
// ("125", -5), " 450.0125" gives ("4500125", -4). Leading zeros are not digits.
struct ReadBack {
  std::string digits;
  int exponent = 0;
};
ReadBack read_back(const std::string& text) {
  ReadBack r;
  int places_after_point = 0;
  bool point = false;
  std::size_t i = 1;
  for (; i < text.size() && text[i] != 'D'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    if (point) ++places_after_point;
    if (!r.digits.empty() || text[i] != '0')
      r.digits += text[i];
    else if (!point)
      ADD_FAILURE() << "zero before the digits: " << text;
  }
  r.exponent = -places_after_point;
  if (i < text.size()) r.exponent += std::stoi(text.substr(i + 1));
  while (!r.digits.empty() && r.digits.back() == '0') {
    r.digits.pop_back();
    ++r.exponent;
  }
  return r;
}

// Against an independent oracle over the whole double range: printf's exact digits.
// Where the remainder at the 16th digit is clearly not near one half, the text is the
// magnitude rounded to nearest at the 16th significant digit.
TEST(NumberFormat, SixteenDigitsRoundedToNearestAcrossTheDoubleRange) {
  std::mt19937_64 random(20240607);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const auto value = std::bit_cast<double>(random());
    if (!std::isfinite(value) || value == 0) continue;

    char exact[64];  // 30 digits after the first: correctly rounded by the C library
    std::snprintf(exact, sizeof exact, "%.30e", std::fabs(value));
    std::string digits = std::string(1, exact[0]) + std::string(exact + 2, 30);
    const int exponent = std::stoi(std::strchr(exact, 'e') + 1);
    const double remainder = std::strtod(("0." + digits.substr(16)).c_str(), nullptr);
    if (std::fabs(remainder - 0.5) < 0.002) continue;  // the digit generation decides
    digits.resize(16);
    int x = exponent - 15;
    if (remainder > 0.5) {
      int j = 15;
      while (j >= 0 && digits[static_cast<std::size_t>(j)] == '9')
        digits[static_cast<std::size_t>(j--)] = '0';
      if (j < 0) {
        digits = "1" + digits.substr(0, 15);
        ++x;
      } else {
        ++digits[static_cast<std::size_t>(j)];
      }
    }
    while (digits.back() == '0') {
      digits.pop_back();
      ++x;
    }

    const std::string text = format_number(value);
    ASSERT_EQ(text[0], value < 0 ? '-' : ' ') << text;
    const ReadBack got = read_back(text);
    ASSERT_EQ(got.digits, digits) << text << " for " << exact;
    ASSERT_EQ(got.exponent, x) << text << " for " << exact;
    ++checked;
  }
  EXPECT_GT(checked, 150000);
}

}  // namespace
}  // namespace varn
