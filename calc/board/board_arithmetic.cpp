#include "calc/board/board_arithmetic.hpp"

namespace varn {
namespace {

constexpr int khz_per_mhz_power = 3;  // 1 MHz = 10^3 kHz
// A synthesizer frequency without a finite decimal is shown to 10^-9 kHz.
constexpr int synth_fraction_digits = 9;

const ExactDecimal one = ExactDecimal::from_integer(1);
// Counts beyond this are far outside every field, and their difference with a base
// stays within 64 bits.
constexpr std::int64_t far_count = std::int64_t{1} << 62;

// T of rule 1: what the IF adds on the way to the synthesizer.
ExactDecimal if_term_mhz(const SideConversion& conversion, const ExactDecimal& given_if_mhz) {
  switch (conversion.if_placement) {
    case IfPlacement::Low:
      return -side_if_mhz(conversion, given_if_mhz);
    case IfPlacement::High:
      return side_if_mhz(conversion, given_if_mhz);
    case IfPlacement::None:
      break;
  }
  return {};
}

const SideConversion& conversion_of(const BoardMode& mode, Side side) {
  return side == Side::Transmit ? mode.transmit : mode.receive;
}

std::int64_t largest_value(const BoardField& field) {
  if (field.code == FieldCode::Binary) return (std::int64_t{1} << field.bits) - 1;
  std::int64_t out = 1;
  for (int digit = 0; digit < field.bits / 4; ++digit) out *= 10;
  return out - 1;
}

BitString inverted(const BitString& digits, const std::string& invert) {
  if (invert.empty()) return digits;
  BitString out;
  for (std::size_t i = 0; i < digits.size(); ++i)
    out.push_back(invert[i] == '1' ? (digits[i] == '1' ? '0' : '1') : digits[i]);
  return out;
}

// `bits` binary digits of the value, most significant first.
void push_binary(BitString& out, std::int64_t value, int bits) {
  for (int bit = bits - 1; bit >= 0; --bit) out.push_back(((value >> bit) & 1) != 0 ? '1' : '0');
}

// A value within the field, coded and inverted (rules 4 and 5).
BitString coded(const BoardField& field, std::int64_t value) {
  BitString out;
  if (field.code == FieldCode::Binary) {
    push_binary(out, value, field.bits);
  } else {
    std::int64_t place = largest_value(field) + 1;
    for (int digit = 0; digit < field.bits / 4; ++digit) {
      place /= 10;
      push_binary(out, value / place % 10, 4);
    }
  }
  return inverted(out, field.invert);
}

FieldSetting set_field(const BoardField& field, const ExactDecimal& count, bool below_zero) {
  FieldSetting out;
  out.asked_count = count;
  const std::int64_t largest = largest_value(field);
  std::int64_t held = 0;
  // Within 64 bits the count is compared as a whole number; beyond, it is far outside
  // any field (at most 32 digits, a base of at most 2^32).
  std::optional<std::int64_t> whole = count.to_int64();
  if (whole && (*whole > far_count || *whole < -far_count)) whole.reset();
  const bool beyond = whole ? *whole - field.base > largest : !count.is_negative();
  if (below_zero || (whole ? *whole - field.base < 0 : count.is_negative())) {
    out.negative = true;
  } else if (beyond) {
    out.saturated = true;
    held = largest;
  } else {
    held = *whole - field.base;
  }
  out.digits = coded(field, held);
  out.count = held + field.base;
  return out;
}

// The count's frequency on that side (rule 7): count x reference x multiplier, less
// the offset and T. `count_khz` is what one count stands for: reference x multiplier.
ExactDecimal frequency_of(const SideConversion& conversion, const ExactDecimal& count_khz,
                          const ExactDecimal& count, const ExactDecimal& given_if_mhz) {
  return (count * count_khz).shifted(-khz_per_mhz_power) - conversion.offset_mhz -
         if_term_mhz(conversion, given_if_mhz);
}

ExactDecimal whole_count(const BoardMode& mode, std::int64_t n, std::int64_t a) {
  if (mode.modulus == 0) return ExactDecimal::from_integer(n);
  return ExactDecimal::from_integer(n).times(mode.modulus) + ExactDecimal::from_integer(a);
}

// A field's digits back to its count, or the error of a BCD digit above 9.
std::int64_t read_field(const BoardField& field, const BitString& digits, std::string& error) {
  const BitString plain = inverted(digits, field.invert);
  std::int64_t value = 0;
  if (field.code == FieldCode::Binary) {
    for (char digit : plain.view()) value = value * 2 + (digit == '1' ? 1 : 0);
    return value + field.base;
  }
  for (std::size_t group = 0; group * 4 < plain.size(); ++group) {
    std::int64_t decimal = 0;
    for (std::size_t i = group * 4; i < group * 4 + 4; ++i)
      decimal = decimal * 2 + (plain[i] == '1' ? 1 : 0);
    if (decimal > 9 && error.empty()) {
      error = "the links " + field.links[group * 4] + ".." + field.links[group * 4 + 3] +
              " stand for " + std::to_string(decimal) + ", which is no BCD digit (0 to 9)";
    }
    value = value * 10 + decimal;
  }
  return value + field.base;
}

}  // namespace

ExactDecimal side_if_mhz(const SideConversion& conversion, const ExactDecimal& given_if_mhz) {
  return conversion.if_mhz.value_or(given_if_mhz);
}

SideSetting set_side(const BoardMode& mode, Side side, const ExactDecimal& asked_mhz,
                     const ExactDecimal& given_if_mhz) {
  const SideConversion& conversion = conversion_of(mode, side);
  const ExactDecimal count_khz = conversion.multiplier * mode.reference_khz;
  SideSetting out;
  const ExactDecimal before_multiplier_khz =
      (asked_mhz + conversion.offset_mhz + if_term_mhz(conversion, given_if_mhz))
          .shifted(khz_per_mhz_power);
  out.synth_khz = conversion.multiplier == one
                      ? before_multiplier_khz
                      : ExactDecimal::rounded_quotient(before_multiplier_khz, conversion.multiplier,
                                                       synth_fraction_digits);
  // The multiplier is above 0, so f_s and the count are below zero together.
  const ExactDecimal count = ExactDecimal::floor_quotient(before_multiplier_khz, count_khz);
  out.synth_negative = count.is_negative();
  if (mode.modulus == 0) {
    out.n = set_field(mode.n, count, out.synth_negative);
  } else if (const std::optional<std::int64_t> whole = count.to_int64(); whole && *whole >= 0) {
    const std::int64_t modulus = mode.modulus;
    out.n = set_field(mode.n, ExactDecimal::from_integer(*whole / modulus), false);
    out.a = set_field(*mode.a, ExactDecimal::from_integer(*whole % modulus), false);
  } else {
    const ExactDecimal modulus = ExactDecimal::from_integer(mode.modulus);
    const ExactDecimal n = ExactDecimal::floor_quotient(count, modulus);
    out.n = set_field(mode.n, n, out.synth_negative);
    out.a = set_field(*mode.a, count - n * modulus, out.synth_negative);
  }
  out.count = whole_count(mode, out.n.count, out.a ? out.a->count : 0);
  out.achieved_mhz = frequency_of(conversion, count_khz, out.count, given_if_mhz);
  return out;
}

ExactDecimal highest_reach_mhz(const BoardMode& mode, Side side, const ExactDecimal& given_if_mhz) {
  const SideConversion& conversion = conversion_of(mode, side);
  const std::int64_t n = largest_value(mode.n) + mode.n.base;
  const std::int64_t a = mode.a ? largest_value(*mode.a) + mode.a->base : 0;
  return frequency_of(conversion, conversion.multiplier * mode.reference_khz,
                      whole_count(mode, n, a), given_if_mhz);
}

SideReading read_side(const BoardMode& mode, Side side, const BitString& n_digits,
                      const BitString& a_digits, const ExactDecimal& given_if_mhz) {
  SideReading out;
  out.n = read_field(mode.n, n_digits, out.error);
  if (mode.a) out.a = read_field(*mode.a, a_digits, out.error);
  out.count = whole_count(mode, out.n, out.a);
  out.synth_khz = out.count * mode.reference_khz;
  const SideConversion& conversion = conversion_of(mode, side);
  out.achieved_mhz =
      frequency_of(conversion, conversion.multiplier * mode.reference_khz, out.count, given_if_mhz);
  return out;
}

}  // namespace varn
