/*
 * Keeps one constant table that pairs each subcommand's name, usage and summary with the function
 * that sets it up, and hands it out as a span.
 */
#include "app/commands/subcommand_table.hpp"

#include <array>

namespace varn {

namespace {

// The array's size is deduced from its entries, so a line added here needs no count changed.
constexpr std::array table{
    SubcommandEntry{"chart", "TX [RX] [OPTION]...",
                    "the links of one channel and the frequency they really give",
                    add_chart_command},
    SubcommandEntry{"decode", "--mode MODE --tx LINKS [--rx LINKS] [OPTION]...",
                    "the frequency that the links open on a board give", add_decode_command},
    SubcommandEntry{"check", "TX [RX] [--tx LINKS] [--rx LINKS] [OPTION]...",
                    "a board against a channel: the links to open and to close", add_check_command},
    SubcommandEntry{"plan", "[FILE|-] [OPTION]...",
                    "every channel of a channel plan (CSV, CHIRP's too) and its summary",
                    add_plan_command},
    SubcommandEntry{"boards", "[show BOARD]",
                    "the board files --board can name, and the file of one of them",
                    add_boards_command},
};

}  // namespace

// The span points into static storage, so it stays valid for the whole run.
std::span<const SubcommandEntry> subcommand_table() { return table; }

}  // namespace varn
