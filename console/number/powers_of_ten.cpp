#include "console/number/powers_of_ten.hpp"

#include <bit>
#include <cstdint>
#include <cstdlib>

#include "console/number/extended_software.hpp"

namespace varn {
namespace {

struct FactorBits {
  std::uint64_t significand;  // with its explicit integer bit
  std::uint16_t biased_exponent;
};

// Row g holds the factors for octal digit 1 to 7 at place g (10^(d × 8^g)). Each
// comment gives the exact power as significand × 2^shift and how the bits beyond
// the 64th went (exact, or the fraction of a unit that was rounded away or up).
constexpr FactorBits positive_powers[3][7] = {
    {
        {0xA000000000000000, 16386},  // 10^1 = 0xA000000000000000 x 2^-60, exact
        {0xC800000000000000, 16389},  // 10^2 = 0xC800000000000000 x 2^-57, exact
        {0xFA00000000000000, 16392},  // 10^3 = 0xFA00000000000000 x 2^-54, exact
        {0x9C40000000000000, 16396},  // 10^4 = 0x9C40000000000000 x 2^-50, exact
        {0xC350000000000000, 16399},  // 10^5 = 0xC350000000000000 x 2^-47, exact
        {0xF424000000000000, 16402},  // 10^6 = 0xF424000000000000 x 2^-44, exact
        {0x9896800000000000, 16406},  // 10^7 = 0x9896800000000000 x 2^-40, exact
    },
    {
        {0xBEBC200000000000, 16409},  // 10^8 = 0xBEBC200000000000 x 2^-37, exact
        {0x8E1BC9BF04000000, 16436},  // 10^16 = 0x8E1BC9BF04000000 x 2^-10, exact
        {0xD3C21BCECCEDA100, 16462},  // 10^24 = 0xD3C21BCECCEDA100 x 2^16, exact
        {0x9DC5ADA82B70B59E, 16489},  // 10^32 = 0x9DC5ADA82B70B59D x 2^43 + 0.938 unit, up
        {0xEB194F8E1AE525FD, 16515},  // 10^40 = 0xEB194F8E1AE525FD x 2^69 + 0.366 unit, down
        {0xAF298D050E4395D7, 16542},  // 10^48 = 0xAF298D050E4395D6 x 2^96 + 0.588 unit, up
        {0x82818F1281ED44A0, 16569},  // 10^56 = 0x82818F1281ED449F x 2^123 + 0.750 unit, up
    },
    {
        {0xC2781F49FFCFA6D5, 16595},  // 10^64 = 0xC2781F49FFCFA6D5 x 2^149 + 0.237 unit, down
        {0x93BA47C980E98CE0, 16808},  // 10^128 = 0x93BA47C980E98CDF x 2^362 + 0.775 unit, up
        {0xE070F78D3927556B, 17020},  // 10^192 = 0xE070F78D3927556A x 2^574 + 0.522 unit, up
        {0xAA7EEBFB9DF9DE8E, 17233},  // 10^256 = 0xAA7EEBFB9DF9DE8D x 2^787 + 0.866 unit, up
        {0x81842F29F2CCE376, 17446},  // 10^320 = 0x81842F29F2CCE375 x 2^1000 + 0.901 unit, up
        {0xC4C5E310AEF8AA17, 17658},  // 10^384 = 0xC4C5E310AEF8AA17 x 2^1212 + 0.063 unit, down
        {0x957A4AE1EBF7F3D4, 17871},  // 10^448 = 0x957A4AE1EBF7F3D3 x 2^1425 + 0.656 unit, up
    },
};

// The same layout for 10^-(d × 8^g); none of these is exact.
constexpr FactorBits negative_powers[3][7] = {
    {
        {0xCCCCCCCCCCCCCCCD, 16379},  // 10^-1 = 0xCCCCCCCCCCCCCCCC x 2^-67 + 0.800 unit, up
        {0xA3D70A3D70A3D70A, 16376},  // 10^-2 = 0xA3D70A3D70A3D70A x 2^-70 + 0.240 unit, down
        {0x83126E978D4FDF3B, 16373},  // 10^-3 = 0x83126E978D4FDF3B x 2^-73 + 0.392 unit, down
        {0xD1B71758E219652C, 16369},  // 10^-4 = 0xD1B71758E219652B x 2^-77 + 0.827 unit, up
        {0xA7C5AC471B478423, 16366},  // 10^-5 = 0xA7C5AC471B478423 x 2^-80 + 0.062 unit, down
        {0x8637BD05AF6C69B6, 16363},  // 10^-6 = 0x8637BD05AF6C69B5 x 2^-83 + 0.649 unit, up
        {0xD6BF94D5E57A42BC, 16359},  // 10^-7 = 0xD6BF94D5E57A42BC x 2^-87 + 0.239 unit, down
    },
    {
        {0xABCC77118461CEFD, 16356},  // 10^-8 = 0xABCC77118461CEFC x 2^-90 + 0.991 unit, up
        {0xE69594BEC44DE15B, 16329},  // 10^-16 = 0xE69594BEC44DE15B x 2^-117 + 0.298 unit, down
        {0x9ABE14CD44753B53, 16303},  // 10^-24 = 0x9ABE14CD44753B52 x 2^-143 + 0.768 unit, up
        {0xCFB11EAD453994BA, 16276},  // 10^-32 = 0xCFB11EAD453994BA x 2^-170 + 0.406 unit, down
        {0x8B61313BBABCE2C6, 16250},  // 10^-40 = 0x8B61313BBABCE2C6 x 2^-196 + 0.137 unit, down
        {0xBB127C53B17EC159, 16223},  // 10^-48 = 0xBB127C53B17EC159 x 2^-223 + 0.334 unit, down
        {0xFB158592BE068D2F, 16196},  // 10^-56 = 0xFB158592BE068D2E x 2^-250 + 0.933 unit, up
    },
    {
        {0xA87FEA27A539E9A5, 16170},  // 10^-64 = 0xA87FEA27A539E9A5 x 2^-276 + 0.247 unit, down
        {0xDDD0467C64BCE4A1, 15957},  // 10^-128 = 0xDDD0467C64BCE4A0 x 2^-489 + 0.674 unit, up
        {0x91FF83775423CC06, 15745},  // 10^-192 = 0x91FF83775423CC06 x 2^-701 + 0.482 unit, down
        {0xC0314325637A193A, 15532},  // 10^-256 = 0xC0314325637A1939 x 2^-914 + 0.979 unit, up
        {0xFD00B897478238D1, 15319},  // 10^-320 = 0xFD00B897478238D0 x 2^-1127 + 0.536 unit, up
        {0xA686E3E8B11B0858, 15107},  // 10^-384 = 0xA686E3E8B11B0857 x 2^-1339 + 0.535 unit, up
        {0xDB377599B6074245, 14894},  // 10^-448 = 0xDB377599B6074244 x 2^-1552 + 0.519 unit, up
    },
};

const FactorBits& factor_bits(bool reciprocal, int place, int digit) {
  return (reciprocal ? negative_powers : positive_powers)[place][digit - 1];
}

Extended factor_at(bool reciprocal, int place, int digit) {
  const FactorBits& f = factor_bits(reciprocal, place, digit);
  return Extended::from_bits(false, f.biased_exponent, f.significand);
}

}  // namespace

Extended scale_by_power_of_ten(Extended value, int exponent) {
  const bool reciprocal = exponent < 0;
  const int magnitude = std::abs(exponent);
  for (int place = 0; place < 3; ++place) {
    const int digit = (magnitude >> (3 * place)) & 7;
    if (digit != 0) value = value * factor_at(reciprocal, place, digit);
  }
  return value;
}

double scaled_double(std::uint64_t whole, int exponent) {
  __extension__ using Product = unsigned __int128;
  using extended_format::exponent_bias;
  using extended_format::integer_bit;
  // The value is significand × 2^(power − 63), the significand's top bit set.
  const int zeros = std::countl_zero(whole);
  std::uint64_t significand = whole << zeros;
  int power = 63 - zeros;
  const bool reciprocal = exponent < 0;
  const int magnitude = std::abs(exponent);
  for (int place = 0; place < 2; ++place) {
    const int digit = (magnitude >> (3 * place)) & 7;
    if (digit == 0) continue;
    const FactorBits& f = factor_bits(reciprocal, place, digit);
    const Product product = Product{significand} * f.significand;
    auto high = static_cast<std::uint64_t>(product >> 64);
    auto low = static_cast<std::uint64_t>(product);
    power += f.biased_exponent - exponent_bias;
    // Two significands make 2^126 to below 2^128: the top bit is bit 127 or bit 126.
    if ((high & integer_bit) != 0) {
      ++power;
    } else {
      high = (high << 1) | (low >> 63);
      low <<= 1;
    }
    if (extended_format::rounds_up((high & 1U) != 0, (low & integer_bit) != 0, (low << 1) != 0)) {
      ++high;
      if (high == 0) {  // carried out of the top: the next binade
        high = integer_bit;
        ++power;
      }
    }
    significand = high;
  }
  return SoftwareExtended::from_bits(false, static_cast<std::uint16_t>(power + exponent_bias),
                                     significand)
      .to_double();
}

}  // namespace varn
