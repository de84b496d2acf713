#include "calc/links/exact_decimal.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace varn {
namespace {

ExactDecimal number(const char* text) {
  const std::optional<ExactDecimal> value = ExactDecimal::from_text(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(ExactDecimal{});
}

TEST(ExactDecimal, ReadsTheNumberFormatAndWritesPlainDecimals) {
  struct Case {
    const char* text;
    const char* plain;
  };
  const Case cases[] = {
      {" 450.0125", "450.0125"},
      {" 148.01", "148.01"},
      {" 72", "72"},
      {" .5", "0.5"},
      {" .05", "0.05"},
      {"-.5", "-0.5"},
      {"-5", "-5"},
      {" 0", "0"},
      {"10.69999980926514", "10.69999980926514"},
      {" 1D+16", "10000000000000000"},
      {" 1.234567890123457D+16", "12345678901234570"},
      {" 1D-17", "0.00000000000000001"},
      {" 1000000000000000", "1000000000000000"},
      {"450.0", "450"},
      {"007", "7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(number(c.text).to_string(), c.plain) << c.text;
    // Appended after what a line already holds, the same text.
    std::string line = "at ";
    number(c.text).append_to(line);
    EXPECT_EQ(line, std::string("at ") + c.plain) << c.text;
  }
  EXPECT_EQ(number(" 1.5D+300").to_string(), "15" + std::string(299, '0'));

  for (const char* not_a_number :
       {"", " ", "abc", "1.2.3", "1D", "1e+", "--5", "1 ", "e5", "1e12345"})
    EXPECT_FALSE(ExactDecimal::from_text(not_a_number).has_value()) << not_a_number;
}

TEST(ExactDecimal, FromADoubleAsTheShortestTextThatGivesItBack) {
  EXPECT_EQ(ExactDecimal::from_shortest(450.0125).to_string(), "450.0125");
  EXPECT_EQ(ExactDecimal::from_shortest(94.5375).to_string(), "94.5375");
  EXPECT_EQ(ExactDecimal::from_shortest(9.95).to_string(), "9.95");
  EXPECT_EQ(ExactDecimal::from_shortest(10.69999980926513671875).to_string(), "10.699999809265137");
  EXPECT_EQ(ExactDecimal::from_shortest(-0.0).to_string(), "0");
  EXPECT_EQ(ExactDecimal::from_shortest(-5).to_string(), "-5");
  EXPECT_EQ(ExactDecimal::from_shortest(1e300).to_string(), "1" + std::string(300, '0'));
  EXPECT_EQ(ExactDecimal::from_shortest(0x1p-1074).shifted(324).to_string(), "5");
}

// Sums, differences, products and order against whole-number arithmetic on values with
// up to three decimals, of both signs, every pair of a grid.
TEST(ExactDecimal, ArithmeticAgreesWithWholeNumbers) {
  const std::int64_t thousandths[] = {0,      1,       -1,     5,         125,   -125,
                                      999,    1000,    -1000,  148012,    21400, -21400,
                                      450012, 1000001, -99999, 123456789, -6250, 10};
  const auto of = [](std::int64_t t) { return ExactDecimal::from_integer(t).shifted(-3); };
  for (std::int64_t a : thousandths) {
    for (std::int64_t b : thousandths) {
      EXPECT_EQ(of(a) + of(b), of(a + b)) << a << " + " << b;
      EXPECT_EQ(of(a) - of(b), of(a - b)) << a << " - " << b;
      EXPECT_EQ((of(a) <=> of(b)), (a <=> b)) << a << " <=> " << b;
    }
    for (std::uint32_t factor : {0U, 1U, 7U, 64U, 65535U})
      EXPECT_EQ(of(a).times(factor), of(a * factor)) << a << " x " << factor;
    EXPECT_EQ(of(a).magnitude(), of(a < 0 ? -a : a));
  }
}

TEST(ExactDecimal, AWholeNumberOfUnits) {
  const auto value = [](const char* text) { return *ExactDecimal::from_text(text); };
  EXPECT_TRUE(value("146520").is_multiple_of(5));
  EXPECT_TRUE(value("14500625").is_multiple_of(625));
  EXPECT_TRUE(value("1.5E3").is_multiple_of(500));  // trailing zeros in the exponent
  EXPECT_TRUE(value("-10").is_multiple_of(5));
  EXPECT_TRUE(value("0").is_multiple_of(7));
  EXPECT_FALSE(value("146522").is_multiple_of(5));
  EXPECT_FALSE(value("2.5").is_multiple_of(5));
  EXPECT_FALSE(value("14500626").is_multiple_of(625));
  // Beyond 64 bits: 10^30 + 5 is a multiple of 5, 10^30 + 1 is not.
  EXPECT_TRUE(value("1000000000000000000000000000005").is_multiple_of(5));
  EXPECT_FALSE(value("1000000000000000000000000000001").is_multiple_of(5));
}

TEST(ExactDecimal, KeepsWhatBinaryFractionsLose) {
  // 0.1 + 0.2 is 0.3 here; 148 MHz + 2 x 6.25 kHz is 148.0125 MHz.
  EXPECT_EQ((number(".1") + number(".2")).to_string(), "0.3");
  EXPECT_EQ((number("148000") + number("6.25").times(2)).shifted(-3).to_string(), "148.0125");
  // Far apart in size, nothing is lost either.
  EXPECT_EQ((number("1D+20") + number("1D-20")).to_string(),
            "100000000000000000000.00000000000000000001");
  EXPECT_EQ(ExactDecimal::from_integer(INT64_MIN).to_string(), "-9223372036854775808");
}

// The library's shortest fixed text of a double, and its count of decimals.
std::pair<std::optional<ExactDecimal>, std::size_t> shortest_fixed(double value) {
  std::array<char, 400> text{};  // 17 digits and 324 zeros at most
  const auto written =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  const std::string_view fixed(text.data(), written.ptr);
  const std::size_t point = fixed.find('.');
  return {ExactDecimal::from_text(fixed),
          point == std::string_view::npos ? 0 : fixed.size() - point - 1};
}

// Against the library's shortest text of each double: values as typed (few decimals,
// near and beyond a million, a seventh decimal), their neighbours one bit away, and
// doubles of any bits. The quick reading of few decimals gives a value exactly when
// that text has at most six decimals below a million, and then the same value.
TEST(ExactDecimal, FromADoubleAgreesWithTheShortestTextOfTheLibrary) {
  std::mt19937_64 random(20240502);
  const auto library = [](double value) {
    std::array<char, 32> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    return *ExactDecimal::from_text(std::string_view(text.data(), written.ptr));
  };
  for (int round = 0; round < 300000; ++round) {
    double value = 0;
    switch (round % 6) {
      case 0: {  // up to six decimals, below and around a million
        const auto whole = static_cast<double>(random() % 2000000000000);
        value = whole / std::pow(10.0, static_cast<double>(random() % 7));
        break;
      }
      case 1:
        value = std::nextafter(static_cast<double>(random() % 1000000) / 8000.0,
                               random() % 2 == 0 ? 0.0 : 1e7);
        break;
      case 2:
        value = static_cast<double>(random() % 10000000) * 0.00625;
        break;
      case 3:  // seven decimals, mostly beyond what the quick reading takes
        value = static_cast<double>(random() % 20000000000000) / 1e7;
        break;
      case 4:  // just below a million
        value = 1e6 - static_cast<double>(random() % 100) * 0.000001;
        break;
      default: {
        const std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        break;
      }
    }
    if (random() % 2 == 0) value = -value;
    EXPECT_EQ(ExactDecimal::from_shortest(value), library(value)) << std::hexfloat << value;
    const auto [fixed, decimals] = shortest_fixed(value);
    const std::optional<ExactDecimal> few = ExactDecimal::from_few_decimals(value);
    if (std::fabs(value) < 1e6 && decimals <= 6) {
      EXPECT_EQ(few, fixed) << std::hexfloat << value;
    } else {
      EXPECT_FALSE(few.has_value()) << std::hexfloat << value;
    }
  }
}

TEST(ExactDecimal, FromADoubleWithoutDecimalIsZero) {
  for (const double value :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(ExactDecimal::from_shortest(value).is_zero()) << value;
  }
}

// An exact oracle of its own: a value as sign, whole digits and a power of ten, summed
// and multiplied digit by digit as on paper.
struct PaperValue {
  bool negative = false;
  std::string digits;  // most significant first, no leading zeros ("" is zero)
  int exponent = 0;
};

std::string stripped(std::string digits) {
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  return digits;
}

// The digits of v at the exponent `to` (at most v's own).
std::string at_exponent(const PaperValue& v, int to) {
  return v.digits.empty() ? ""
                          : v.digits + std::string(static_cast<std::size_t>(v.exponent - to), '0');
}

int compare_whole(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::string add_whole(std::string a, std::string b) {
  if (a.size() < b.size()) std::swap(a, b);
  b.insert(0, a.size() - b.size(), '0');
  int carry = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const int d = (a[i] - '0') + (b[i] - '0') + carry;
    a[i] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  return carry != 0 ? "1" + a : a;
}

// a - b for a >= b.
std::string subtract_whole(std::string a, std::string b) {
  b.insert(0, a.size() - b.size(), '0');
  int borrow = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    int d = (a[i] - '0') - (b[i] - '0') - borrow;
    borrow = d < 0 ? 1 : 0;
    a[i] = static_cast<char>('0' + (d + 10) % 10);
  }
  return stripped(a);
}

std::string text_of(const PaperValue& v) {
  std::string digits = stripped(v.digits);
  int exponent = v.exponent;
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (digits.empty()) return "0";
  std::string out = v.negative ? "-" : "";
  if (exponent >= 0) return out + digits + std::string(static_cast<std::size_t>(exponent), '0');
  const int point = static_cast<int>(digits.size()) + exponent;
  if (point <= 0) return out + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  return out + digits.substr(0, static_cast<std::size_t>(point)) + "." +
         digits.substr(static_cast<std::size_t>(point));
}

PaperValue paper_sum(const PaperValue& a, const PaperValue& b) {
  const int exponent = std::min(a.exponent, b.exponent);
  const std::string x = at_exponent(a, exponent);
  const std::string y = at_exponent(b, exponent);
  if (a.negative == b.negative) return {a.negative, add_whole(x, y), exponent};
  if (compare_whole(x, y) >= 0) return {a.negative, subtract_whole(x, y), exponent};
  return {b.negative, subtract_whole(y, x), exponent};
}

int paper_compare(const PaperValue& a, const PaperValue& b) {
  const bool a_zero = a.digits.empty();
  const bool b_zero = b.digits.empty();
  const bool a_negative = a.negative && !a_zero;
  const bool b_negative = b.negative && !b_zero;
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  const int exponent = std::min(a.exponent, b.exponent);
  const int magnitude = compare_whole(at_exponent(a, exponent), at_exponent(b, exponent));
  return a_negative ? -magnitude : magnitude;
}

std::string paper_times(const std::string& digits, std::uint32_t factor) {
  std::string out = "0";
  std::string power = digits;
  for (std::uint32_t f = factor; f != 0; f >>= 1) {
    if ((f & 1U) != 0) out = add_whole(out, power);
    power = add_whole(power, power);
  }
  return stripped(out);
}

// Coefficients of up to 21 digits (beyond 64 bits at times), at exponents far apart or
// near, against the paper: the two forms of the coefficient, 64 bits and digits, and
// every passage between them.
TEST(ExactDecimal, ArithmeticAgreesWithSumsOnPaperAcrossSixtyFourBits) {
  std::mt19937_64 random(20240501);
  const auto draw = [&random] {
    PaperValue v;
    const int length = static_cast<int>(random() % 22);
    for (int i = 0; i < length; ++i) v.digits += static_cast<char>('0' + random() % 10);
    // Around 2^64 = 18446744073709551616 as often as anywhere.
    if (random() % 4 == 0)
      v.digits = random() % 2 == 0 ? "18446744073709551615" : "18446744073709551616";
    v.digits = stripped(v.digits);
    v.negative = random() % 2 == 0;
    v.exponent = static_cast<int>(random() % 50) - 25;
    return v;
  };
  for (int round = 0; round < 20000; ++round) {
    const PaperValue a = draw();
    const PaperValue b = draw();
    const ExactDecimal x = number(text_of(a).c_str());
    const ExactDecimal y = number(text_of(b).c_str());
    ASSERT_EQ(x.to_string(), text_of(a));
    EXPECT_EQ((x + y).to_string(), text_of(paper_sum(a, b))) << text_of(a) << " + " << text_of(b);
    PaperValue minus_b = b;
    minus_b.negative = !b.negative;
    EXPECT_EQ((x - y).to_string(), text_of(paper_sum(a, minus_b)))
        << text_of(a) << " - " << text_of(b);
    const int order = paper_compare(a, b);
    EXPECT_EQ(x <=> y,
              order < 0 ? std::strong_ordering::less
                        : (order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal))
        << text_of(a) << " <=> " << text_of(b);
    EXPECT_EQ(x == y, order == 0) << text_of(a) << " == " << text_of(b);
    const auto factor = static_cast<std::uint32_t>(random() % 3 == 0 ? random() : random() % 2048);
    EXPECT_EQ(x.times(factor).to_string(),
              text_of({a.negative, paper_times(a.digits, factor), a.exponent}))
        << text_of(a) << " x " << factor;
    // The same value reached two ways has one form: a sum back to where it began.
    EXPECT_EQ((x + y) - y, x) << text_of(a) << " + " << text_of(b) << " - " << text_of(b);
  }
}

// The text of a 64-bit coefficient is written straight into the line that holds it: every
// count of digits, with the point before, inside and after them, against the paper.
TEST(ExactDecimal, WritesEveryPlaceOfThePointAfterWhatTheLineHolds) {
  // Each side of 2^32, where the digits are written in 32-bit steps below and 64 above.
  for (const char* digits : {"4294967294", "4294967295", "4294967296", "4294967297", "9999999999",
                             "10000000001", "18446744073709551615"}) {
    for (int exponent = -21; exponent <= 2; ++exponent) {
      const std::string text = text_of(PaperValue{false, digits, exponent});
      std::string line = "at ";
      number(text.c_str()).append_to(line);
      ASSERT_EQ(line, "at " + text);
    }
  }
  std::mt19937_64 random(20261226);
  for (int round = 0; round < 20000; ++round) {
    PaperValue v;
    const int length = 1 + static_cast<int>(random() % 20);
    for (int i = 0; i < length; ++i) v.digits += static_cast<char>('0' + random() % 10);
    v.digits = stripped(v.digits);
    v.negative = random() % 2 == 0;
    v.exponent = static_cast<int>(random() % 30) - 24;
    const std::string text = text_of(v);
    std::string line = "at ";
    number(text.c_str()).append_to(line);
    ASSERT_EQ(line, "at " + text);
  }
}

// Products, floor quotients and rounded quotients against the same arithmetic on whole
// thousandths (the oracle: 64-bit integers, every value small enough for them).
TEST(ExactDecimal, ProductsAndQuotientsAgreeWithWholeNumbers) {
  const std::int64_t thousandths[] = {0,     1,      -1,     5,         125,   -125,  999,
                                      1000,  -1000,  148012, 21400,     -6250, 10,    64000,
                                      12500, 450012, -99999, 123456789, 3,     -7000, 322560};
  const auto of = [](std::int64_t t, int decimals = 3) {
    return ExactDecimal::from_integer(t).shifted(-decimals);
  };
  const auto floor_div = [](std::int64_t x, std::int64_t y) {
    const std::int64_t q = x / y;
    return (x % y != 0 && (x < 0) != (y < 0)) ? q - 1 : q;
  };
  for (std::int64_t a : thousandths) {
    for (std::int64_t b : thousandths) {
      EXPECT_EQ(of(a) * of(b), of(a * b, 6)) << a << " x " << b;
      if (b == 0) continue;
      // a/1000 over b/1000 is a over b.
      EXPECT_EQ(ExactDecimal::floor_quotient(of(a), of(b)), of(floor_div(a, b), 0))
          << a << " / " << b;
      // To three decimals: a x 1000 / b, halves away from zero.
      const std::int64_t n = (a < 0 ? -a : a) * 1000;
      const std::int64_t d = b < 0 ? -b : b;
      std::int64_t rounded = n / d + (2 * (n % d) >= d ? 1 : 0);
      if ((a < 0) != (b < 0)) rounded = -rounded;
      EXPECT_EQ(ExactDecimal::rounded_quotient(of(a), of(b), 3), of(rounded))
          << a << " / " << b << " to 3 decimals";
    }
  }
}

// Beyond 64 bits the quotient comes from long division: worked out with big integers.
TEST(ExactDecimal, LongDivisionBeyondSixtyFourBits) {
  const ExactDecimal big = number("1D+40") + number("7");
  EXPECT_EQ(ExactDecimal::floor_quotient(big, number("3")).to_string(),
            "3333333333333333333333333333333333333335");
  EXPECT_EQ(ExactDecimal::floor_quotient(-big, number("3")).to_string(),
            "-3333333333333333333333333333333333333336");
  const ExactDecimal product = number("12345678901234567890123") * number("98765432109876543210");
  EXPECT_EQ(product.to_string(), "1219326311370217952249611949260778341714830");
  EXPECT_EQ(ExactDecimal::floor_quotient(product, number("1D+21") + number("3")).to_string(),
            "1219326311370217952245");
  // The scale of the divisor counts: 1 / 0.003 is 333.3...
  EXPECT_EQ(ExactDecimal::floor_quotient(number("1"), number(".003")).to_string(), "333");
  EXPECT_EQ(ExactDecimal::rounded_quotient(number("146.525"), number("3"), 6).to_string(),
            "48.841667");
  EXPECT_EQ(ExactDecimal::floor_quotient(number("1D+300"), number("1D-300")).to_string(),
            "1" + std::string(600, '0'));
}

TEST(ExactDecimal, WholeNumbersInSixtyFourBits) {
  EXPECT_EQ(number("1D+3").to_int64(), 1000);
  EXPECT_EQ(number("-5").to_int64(), -5);
  EXPECT_EQ(number("0").to_int64(), 0);
  EXPECT_EQ(number("9223372036854775807").to_int64(), INT64_MAX);
  EXPECT_EQ(number("-9223372036854775808").to_int64(), INT64_MIN);
  EXPECT_EQ(number("9223372036854775808").to_int64(), std::nullopt);
  EXPECT_EQ(number("1D+19").to_int64(), std::nullopt);
  EXPECT_EQ(number(".5").to_int64(), std::nullopt);
  EXPECT_TRUE(number("12.000").is_integer());
  EXPECT_FALSE(number("12.5").is_integer());
  // Of the value times a power of ten: kHz as whole hertz, as the plan's summary takes them.
  EXPECT_EQ(number("440012.5").to_int64_shifted(3), 440012500);
  EXPECT_EQ(number("-21400").to_int64_shifted(3), -21400000);
  EXPECT_EQ(number("0").to_int64_shifted(3), 0);
  EXPECT_EQ(number("0").to_int64_shifted(-3), 0);
  EXPECT_EQ(number("1000").to_int64_shifted(-3), 1);
  EXPECT_EQ(number("1500").to_int64_shifted(-3), std::nullopt);
  EXPECT_EQ(number("0.0005").to_int64_shifted(3), std::nullopt);
  EXPECT_EQ(number("9223372036854775.807").to_int64_shifted(3), INT64_MAX);
  EXPECT_EQ(number("-9223372036854775.808").to_int64_shifted(3), INT64_MIN);
  EXPECT_EQ(number("9223372036854775.808").to_int64_shifted(3), std::nullopt);
  EXPECT_EQ(number("1D+30").to_int64_shifted(3), std::nullopt);
  EXPECT_EQ(number("1D+30").to_int64_shifted(-30), 1);
}

}  // namespace
}  // namespace varn
