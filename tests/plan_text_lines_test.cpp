#include "app/formats/plan_text_lines.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace varn {
namespace {

using plan_text::Way;

ExactDecimal decimal(std::string_view text) { return ExactDecimal::from_text(text).value(); }

// What each way wrote: the text, and where the answer says the asked frequency stands.
struct Written {
  std::string text;
  const ExactDecimal* decimal = nullptr;
  std::size_t at = 0;
  std::size_t size = 0;
  bool operator==(const Written&) const = default;
};

// Leads of every kind of location, name and mode: the sized lead is the one in pieces.
TEST(PlanTextLines, ALeadSizedAtOnceIsTheLeadInPieces) {
  const std::int64_t locations[] = {0,      7,  12345,
                                    123456, -5, std::numeric_limits<std::int64_t>::min()};
  const std::string_view names[] = {"",
                                    "Rptr 1, north",
                                    "sixteen letters.",
                                    "Rptr 10000, nor~",
                                    "a name longer than its column",
                                    "caf\xC3\xA9 Nord",
                                    "tab\there"};
  const std::string_view modes[] = {"HighBand", "Step6k25", "", "a board's long mode", "x\x01y"};
  for (const std::int64_t location : locations) {
    for (const std::string_view name : names) {
      for (const std::string_view mode : modes) {
        std::string sized = "before";
        std::string pieces = sized;
        plan_text::append_lead(sized, location, name, mode, Way::Sized);
        plan_text::append_lead(pieces, location, name, mode, Way::InPieces);
        EXPECT_EQ(sized, pieces) << location << " " << name << " " << mode;
      }
    }
  }
}

// Both side lines of a channel, the receive one copying the transmit one's frequency
// where it is the same: frequencies short and too long for their cell, sides with and
// without an A field, the same each way.
TEST(PlanTextLines, SideLinesSizedAtOnceAreTheLinesInPieces) {
  const ExactDecimal frequencies[] = {decimal("440"), decimal("445.0125"), decimal("-5"),
                                      decimal("-999999.9999999999"),
                                      decimal("12345678901234567.5")};
  const BitString a_fields[] = {BitString("010001"), BitString()};
  for (const ExactDecimal& transmit : frequencies) {
    for (const ExactDecimal& receive : frequencies) {
      for (const BitString& a : a_fields) {
        ChannelSide tx;
        tx.side = Side::Transmit;
        tx.asked_mhz = transmit;
        tx.links.set_dialogue(BitString("1000101100"), a);
        ChannelSide rx = tx;
        rx.side = Side::Receive;
        rx.asked_mhz = receive;
        const auto lines = [&](Way way) {
          Written out{"    1 Rptr 1, north    HighBand "};
          const WrittenDecimal tx_text = plan_text::append_side_line(out.text, 0, tx, {}, way);
          const std::size_t start = out.text.size();
          out.text += "                                ";
          const WrittenDecimal rx_text =
              plan_text::append_side_line(out.text, start, rx, tx_text, way);
          out.decimal = rx_text.decimal;
          out.at = rx_text.at;
          out.size = rx_text.size;
          EXPECT_EQ(tx_text.decimal == nullptr, transmit.to_string().size() > plan_text::mhz_width);
          return out;
        };
        EXPECT_EQ(lines(Way::Sized), lines(Way::InPieces))
            << transmit.to_string() << " " << receive.to_string() << " " << a.view();
      }
    }
  }
}

// Lines of link names of every length about the line's 80 columns, names with a blank
// or none at all, achieved frequencies the asked one (its text copied) or another, or
// with no text to copy: the same each way, wrapped or not.
TEST(PlanTextLines, LinksLinesSizedAtOnceAreTheLinesInPieces) {
  const std::vector<std::string> pool = {"N9",      "N5", "A0",  "NCO",  "T",
                                         "LONGER1", "",   "A 1", "A  1", " N"};
  std::mt19937 random(27122026);
  for (int round = 0; round < 3000; ++round) {
    ChannelSide side;
    side.side = round % 2 == 0 ? Side::Transmit : Side::Receive;
    side.asked_mhz = round % 3 == 0 ? decimal("145.0125") : decimal("440");
    side.achieved_mhz = round % 5 == 0 ? decimal("440.0001") : side.asked_mhz;
    const std::size_t count = random() % 19;
    for (std::size_t i = 0; i < count; ++i) {
      // Blanks and empty names now and then; the two-letter names most of the time.
      const std::size_t pick = random() % 16;
      side.open.push_back(pool[pick < pool.size() ? pick : pick % 3]);
    }
    const bool copied = round % 7 != 0;
    const auto lines = [&](Way way) {
      std::string out = "RX  ";
      WrittenDecimal asked;
      if (copied) {
        asked.decimal = &side.asked_mhz;
        asked.at = out.size();
        side.asked_mhz.append_to(out);
        asked.size = out.size() - asked.at;
      }
      out += '\n';
      std::string text;
      plan_text::append_links_lines(out, text, side, asked, way);
      return out;
    };
    EXPECT_EQ(lines(Way::Sized), lines(Way::InPieces)) << "round " << round;
  }
}

}  // namespace
}  // namespace varn
