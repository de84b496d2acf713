// One channel worked out in the dialogue's modes (make_channel) and on a board
// (make_board_channel): the built-in default, which gives the same links, and a BCD
// board of one counter. The counter allocs/call counts the heap allocations per
// channel; the dialogue's and the board's are reported side by side, not bounded.

#include <benchmark/benchmark.h>

#include <limits>

#include "allocation_count.hpp"
#include "app/formats/board_catalogue.hpp"
#include "app/formats/board_file.hpp"
#include "calc/board/board_channel.hpp"

namespace {

constexpr double any_count = std::numeric_limits<double>::max();

varn::ChannelRequest request(double tx, double rx, double if_mhz, double step_khz) {
  varn::ChannelRequest out;
  out.typed = varn::PassInputs{tx, rx, if_mhz, step_khz};
  return out;
}

const varn::Board& default_board() {
  static const varn::Board board =
      varn::load_board(*varn::find_board_source("default", {})).board.value();
  return board;
}

const varn::Board& bcd_board() {
  static const varn::Board board =
      varn::read_board_file(
          R"({"board": "bcd", "modes": [{"name": "VHF", "reference_khz": 5,
              "n": {"bits": 16, "code": "bcd"}, "transmit": {"offset_mhz": -140},
              "receive": {"offset_mhz": -130, "if": "low", "if_mhz": 10.7}}]})")
          .board.value();
  return board;
}

void dialogue(benchmark::State& state, const varn::ChannelRequest& r) {
  varn::bench::measure(state, any_count, [&] {
    varn::Channel channel = varn::make_channel(r);
    benchmark::DoNotOptimize(channel);
  });
}

void on_board(benchmark::State& state, const varn::Board& board, const varn::ChannelRequest& r) {
  varn::bench::measure(state, any_count, [&] {
    std::optional<varn::Channel> channel = varn::make_board_channel(board, r);
    benchmark::DoNotOptimize(channel);
  });
}

void BM_ChannelHighBand(benchmark::State& state) {
  dialogue(state, request(450.0125, 460.0125, 0, 0));
}
void BM_ChannelHighBandDefaultBoard(benchmark::State& state) {
  on_board(state, default_board(), request(450.0125, 460.0125, 0, 0));
}
void BM_ChannelStep5k(benchmark::State& state) {
  dialogue(state, request(148.0125, 152.5, 21.4, 5));
}
void BM_ChannelStep5kDefaultBoard(benchmark::State& state) {
  on_board(state, default_board(), request(148.0125, 152.5, 21.4, 5));
}
void BM_ChannelBcdBoard(benchmark::State& state) {
  on_board(state, bcd_board(), request(146.52, 146.52, 0, 0));
}

BENCHMARK(BM_ChannelHighBand);
BENCHMARK(BM_ChannelHighBandDefaultBoard);
BENCHMARK(BM_ChannelStep5k);
BENCHMARK(BM_ChannelStep5kDefaultBoard);
BENCHMARK(BM_ChannelBcdBoard);

}  // namespace
