/*
 * Turns the numbers of a settled pass, of one channel side or of decoded links into warnings, each
 * a code with a finished sentence. The entry and side functions append to the caller's list in a
 * fixed order, so one call may add several; the off-raster and A-range checks return an optional
 * that is empty when there is nothing to say. No state is kept between calls: what is found
 * depends on the arguments alone.
 */
#include "calc/channel/channel_warnings.hpp"

#include "calc/links/link_names.hpp"
#include "calc/links/pass_entries.hpp"

namespace varn {
namespace {

// The power of ten that takes a difference in MHz to kHz: 0.005 MHz becomes 5 kHz.
constexpr int hz_per_khz_power = 3;
// More than half a hertz between asked and achieved is another frequency.
const ExactDecimal off_raster_beyond_khz = ExactDecimal::from_integer(5).shifted(-4);
constexpr std::size_t off_raster_text_room = 128;

// "A3 A1 A0", or "" for none.
std::string a_links_text(const BitString& a_bits) {
  // The ten zeros stand for an N field with no open link, so the list holds A names alone.
  return blank_separated(open_links(BitString("0000000000"), a_bits));
}

// "the printed report shows A links A0, the screen A3 A1 A0"
std::string report_differs_text(const BitString& report_a_bits, const BitString& screen_a_bits) {
  const std::string report = a_links_text(report_a_bits);
  const std::string screen = a_links_text(screen_a_bits);
  return "the printed report shows " + (report.empty() ? "no A link" : "A links " + report) +
         ", the screen " + (screen.empty() ? "none" : screen);
}

// The text is moved into the warning; the code is a view, so it must point at text that outlives
// the warning, as the constants of warning_code do.
ChannelWarning warning(std::optional<Side> side, std::string_view code, std::string text) {
  return ChannelWarning{side, code, std::move(text)};
}

}  // namespace

std::vector<ChannelWarning> entry_warnings(const PassInputs& inputs, Mode mode, bool if_given,
                                           bool step_given) {
  std::vector<ChannelWarning> out;
  add_entry_warnings(out, inputs, mode, if_given, step_given);
  return out;
}

void add_entry_warnings(std::vector<ChannelWarning>& out, const PassInputs& inputs, Mode mode,
                        bool if_given, bool step_given) {
  if (mode == Mode::HighBand) {
    if (if_given || step_given) {
      const char* what = if_given && step_given ? "the IF and the step are"
                         : if_given             ? "the IF is"
                                                : "the step is";
      out.push_back(warning(std::nullopt, warning_code::ignored,
                            std::string(what) + " not used at 200 MHz and above"));
    }
    // The step of a high-band pass may be 0, which is neither 5 nor 6.25: going on from here would
    // add a step warning for a step that is not used.
    return;
  }
  // Both steps are exact in binary floating point, so plain comparison works: 6.25 passes and 12.5
  // is reported.
  if (inputs.step_khz != default_step_khz && inputs.step_khz != step_6k25_khz) {
    out.push_back(warning(std::nullopt, warning_code::step,
                          "the step " + ExactDecimal::from_shortest(inputs.step_khz).to_string() +
                              " kHz is neither 5 nor 6.25 kHz"));
  }
}

// The conditions tested here must stay in step with side_may_warn in the header: one added here
// alone would be missed by a caller that asks that function first. The sides' warnings come in the
// order negative, saturated, off-raster, report-differs, and one side may have several.
void add_side_warnings(std::vector<ChannelWarning>& out, const ChannelSide& side, Mode mode) {
  const bool receive = side.side == Side::Receive;
  if (side.synth_khz.is_negative()) {
    std::string text =
        "the synthesizer frequency " + side.synth_khz.to_string() + " kHz is below zero";
    if (receive)
      text += mode == Mode::HighBand ? " (receive below 21.4 MHz)" : " (receive below the IF)";
    out.push_back(warning(side.side, warning_code::negative, text + ": all links closed"));
  }
  if (side.n_saturated || side.a_saturated) {
    // Both flags are tested together first, so a side with N and A saturated gets one sentence
    // about both; testing N first would hide the A count.
    const char* text = side.n_saturated && side.a_saturated
                           ? "the count is beyond what the links hold: all links open"
                       : side.n_saturated
                           ? "the N count is beyond what the ten N links hold: all N links open"
                           : "the A count is beyond what the six A links hold: all A links open";
    out.push_back(warning(side.side, warning_code::saturated, text));
  }
  // Nearly every side gives the frequency asked: then no warning is made to be had.
  if (!(side.achieved_mhz == side.asked_mhz)) {
    // Being unequal is not enough for a warning: a difference of up to half a hertz comes back
    // empty here.
    if (auto found = off_raster_warning(side.side, side.achieved_mhz, side.asked_mhz))
      out.push_back(std::move(*found));
  }
  if (side.report_a_bits != side.links.a().digits) {
    out.push_back(warning(side.side, warning_code::report_differs,
                          report_differs_text(side.report_a_bits, side.links.a().digits)));
  }
}

std::optional<ChannelWarning> off_raster_warning(Side side, const ExactDecimal& achieved_mhz,
                                                 const ExactDecimal& asked_mhz) {
  if (achieved_mhz == asked_mhz) return std::nullopt;  // most channels: no sum to work out
  // The sign is kept for the wording. Links that give 146.525 MHz for 146.52 asked leave 0.005
  // MHz, which is 5 kHz: far beyond the limit of 0.0005 kHz, and worded as "above".
  const ExactDecimal off_khz = (achieved_mhz - asked_mhz).shifted(hz_per_khz_power);
  // The limit itself is still accepted: a difference of exactly half a hertz gives no warning.
  if (off_khz.magnitude() <= off_raster_beyond_khz) return std::nullopt;
  // Written into one text, sized once for three long decimals: a plan may have a
  // warning on every row.
  std::string text;
  text.reserve(off_raster_text_room);
  text += "the links give ";
  achieved_mhz.append_to(text);
  text += " MHz, ";
  off_khz.magnitude().append_to(text);
  text += off_khz.is_negative() ? " kHz below " : " kHz above ";
  asked_mhz.append_to(text);
  text += " MHz";
  return warning(side, warning_code::off_raster, std::move(text));
}

std::optional<ChannelWarning> a_range_warning(Side side, Mode mode, std::uint32_t a,
                                              const ExactDecimal& step_khz) {
  if (mode == Mode::HighBand) return std::nullopt;
  const ExactDecimal n_unit = n_unit_khz(mode);
  const ExactDecimal a_unit = a_unit_khz(mode, step_khz);
  const ExactDecimal a_khz = a_unit.times(a);
  // Reaching the N unit exactly already counts. In Step5k with a 5 kHz step, A 39 gives 195 kHz
  // and passes, while A 40 gives 200 kHz, the same as A 0 with N one higher.
  if (a_khz < n_unit) return std::nullopt;
  return warning(side, warning_code::a_range,
                 "A " + std::to_string(a) + " x " + a_unit.to_string() +
                     " kHz = " + a_khz.to_string() + " kHz reaches the " + n_unit.to_string() +
                     " kHz of one N count: other links give the same frequency");
}

}  // namespace varn
