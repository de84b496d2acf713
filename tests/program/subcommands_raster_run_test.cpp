// A sample of every raster through the built program, the whole rasters being walked
// in-process by the channel tests: chart gives back the frequency asked, decode of its
// links the same frequency, check of its links matches and of one link flipped differs
// naming that link.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"

namespace varn {
namespace {

using json = nlohmann::json;

// The hertz are split in whole numbers, so no rounding can creep in, and the remainder is padded
// to six digits: 148012500 gives 148 and 12500, printed as "148.012500". It expects hz not to be
// negative, as a minus sign would show up in both parts.
std::string mhz_text(std::int64_t hz) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(hz / 1000000),
                static_cast<long long>(hz % 1000000));
  return text;
}

// "148.012500" as the plain decimal "148.0125".
std::string without_trailing_zeros(std::string text) {
  while (text.ends_with('0')) text.pop_back();
  // The point goes only once no zeros are left behind it: "450.000000" becomes "450." and then
  // "450". The text must contain a point, or the zeros of a whole number would be eaten too.
  if (text.ends_with('.')) text.pop_back();
  return text;
}

// "1000110010", "100001" -> "1000110010:100001" with digit `flip` (0 to 15) turned over.
std::string digits_with_flip(const std::string& n, const std::string& a, int flip,
                             std::string& flipped_name) {
  // n must be ten digits long, since the index, the name and the split at 10 below all count on
  // it.
  std::string all = n + a;
  const auto index = static_cast<std::size_t>(flip);
  all[index] = all[index] == '1' ? '0' : '1';
  // Names count down from the left: flip 0 is N9, flip 9 is N0, flip 10 is A5 and flip 15 is A0.
  flipped_name = flip < 10 ? "N" + std::to_string(9 - flip) : "A" + std::to_string(15 - flip);
  return all.substr(0, 10) + ":" + all.substr(10);
}

// One row of the table: a side of the radio, the options that select its raster, and the range of
// channels to sample.
struct Raster {
  const char* what;
  const char* mode;                  // decode's --mode
  std::vector<std::string> options;  // --if / --step for chart, decode and check
  bool receive;                      // which side varies
  // Both ends are channels of the raster. For a receive raster they are counted before offset_hz
  // is added.
  std::int64_t first_hz, last_hz, step_hz;
  // Added to each sampled value to get the frequency asked for, so the first receive channel at an
  // IF of 21.4 MHz is asked as 21.4 and not as 0.
  std::int64_t offset_hz;  // receive: the IF the operator means
};

// Each sample goes through chart, decode and check in turn, and the links that chart reports are
// the input of the other two. A failed chart ends the whole test, while later mismatches are
// reported and the loop goes on.
TEST(SubcommandsRasterRun, ASampleOfEveryRasterRoundTrips) {
  const std::vector<Raster> rasters = {
      {"HighBand transmit", "high", {}, false, 200'000'000, 819'187'500, 12'500, 0},
      {"HighBand receive", "high", {}, true, 0, 819'187'500, 12'500, 21'400'000},
      {"Step5k transmit", "5k", {"--step", "5"}, false, 5'000, 199'995'000, 5'000, 0},
      {"Step5k receive, IF 21.4", "5k", {"--if", "21.4"}, true, 0, 204'795'000, 5'000, 21'400'000},
      {"Step5k receive, IF 10.7", "5k", {"--if", "10.7"}, true, 0, 204'795'000, 5'000, 10'700'000},
      {"Step5k receive, default IF", "5k", {}, true, 0, 204'795'000, 5'000, 10'700'000},
      {"Step6k25 transmit", "6.25k", {"--step", "6.25"}, false, 6'250, 199'993'750, 6'250, 0},
      {"Step6k25 receive, IF 21.4",
       "6.25k",
       {"--if", "21.4", "--step", "6.25"},
       true,
       0,
       255'993'750,
       6'250,
       21'400'000},
      {"Step6k25 receive, default IF",
       "6.25k",
       {"--step", "6.25"},
       true,
       0,
       255'993'750,
       6'250,
       10'700'000},
  };
  // At least 2, because the spread below divides by samples - 1.
  constexpr int samples = 8;
  // Runs on across samples and rasters instead of starting again: 9 rasters of 8 samples make 72
  // flips, so each of the 16 digits is turned over at least four times.
  int flip = 0;
  for (const Raster& r : rasters) {
    // One more than the number of steps, as both ends count: 619187500 / 12500 + 1 = 49536
    // channels for HighBand transmit.
    const std::int64_t channels = (r.last_hz - r.first_hz) / r.step_hz + 1;
    for (int i = 0; i < samples; ++i) {
      // Spread over the raster, first and last channel included.
      const std::int64_t index = (channels - 1) * i / (samples - 1);
      // For HighBand transmit, i = 1 gives index 49535 / 7 = 7076 and so 288450000 Hz. Multiplying
      // before dividing makes the last sample land exactly on last_hz.
      const std::int64_t hz = r.first_hz + r.step_hz * index + r.offset_hz;
      const std::string asked = mhz_text(hz);
      // The other side stays on a channel of its own.
      const std::string other = r.mode == std::string("high") ? "450" : "150";
      const std::string where = std::string(r.what) + " " + asked;
      // The program takes the transmit frequency first and the receive frequency second, so the
      // side under test decides the order.
      const std::vector<std::string> frequencies = r.receive
                                                       ? std::vector<std::string>{other, asked}
                                                       : std::vector<std::string>{asked, other};

      std::vector<std::string> chart_args{"chart"};
      chart_args.insert(chart_args.end(), frequencies.begin(), frequencies.end());
      chart_args.insert(chart_args.end(), r.options.begin(), r.options.end());
      chart_args.insert(chart_args.end(), {"--format", "json", "--strict"});
      const ProgramEnd chart_run = run_program(chart_args);
      // Stops here on failure, since the parse below would throw on output that is not JSON.
      ASSERT_EQ(chart_run.status, 0) << where << ": " << chart_run.out;
      const json chart = json::parse(chart_run.out);
      const json side = chart.at(r.receive ? "receive" : "transmit");
      EXPECT_EQ(side["achieved_mhz"], without_trailing_zeros(asked)) << where;

      // Joined with commas and no spaces, as in "N9,N5"; it stays empty when chart leaves no link
      // open.
      std::string open;
      for (const json& name : side["open"])
        open += std::string(open.empty() ? "" : ",") + name.get<std::string>();
      const char* side_option = r.receive ? "--rx" : "--tx";
      std::vector<std::string> decode_args{"decode", "--mode",   r.mode, side_option,
                                           open,     "--format", "json"};
      if (r.receive) decode_args.insert(decode_args.end(), {"--tx", ""});
      decode_args.insert(decode_args.end(), r.options.begin(), r.options.end());
      const json decoded = json::parse(run_program(decode_args).out);
      EXPECT_EQ(decoded[r.receive ? "receive" : "transmit"]["achieved_mhz"], side["achieved_mhz"])
          << where;

      std::vector<std::string> check_args{"check"};
      check_args.insert(check_args.end(), frequencies.begin(), frequencies.end());
      check_args.insert(check_args.end(), r.options.begin(), r.options.end());
      // The transmit links come straight from the chart as digits, so any difference found on a
      // receive sample belongs to the receive side.
      if (r.receive)
        check_args.insert(check_args.end(),
                          {"--tx", chart["transmit"]["n_bits"].get<std::string>() + ":" +
                                       chart["transmit"]["a_bits"].get<std::string>()});
      // Both runs start from the same arguments. This one gives the links as names of the open
      // ones, the flipped one as digits, so both ways of writing them are covered.
      std::vector<std::string> matching = check_args;
      matching.insert(matching.end(), {side_option, open});
      EXPECT_EQ(run_program(matching).status, 0) << where;

      std::string flipped_name;
      std::vector<std::string> flipped = check_args;
      flipped.insert(
          flipped.end(),
          {side_option, digits_with_flip(side["n_bits"], side["a_bits"], flip, flipped_name),
           "--format", "json"});
      const ProgramEnd differs = run_program(flipped);
      EXPECT_EQ(differs.status, 1) << where;
      const json result = json::parse(differs.out)["check"][r.receive ? "receive" : "transmit"];
      // Turning a digit over yields either a link to open or one to close, depending on what chart
      // gave there, so the name is taken from whichever list has it.
      const json named = result["to_open"].empty() ? result["to_close"] : result["to_open"];
      EXPECT_EQ(named, json::array({flipped_name})) << where;
      // Needed beside the line above, which would not notice an extra link in to_close when
      // to_open is filled.
      EXPECT_EQ(result["to_open"].size() + result["to_close"].size(), 1U) << where;
      flip = (flip + 1) % 16;
    }
  }
}

}  // namespace
}  // namespace varn
