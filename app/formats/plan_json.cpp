// The JSON format of `varn plan`: one object, its channels one a line, so that it is
// written as the plan is read and a reader can take it line by line as well. On a board
// the summary ends with "no_mode", the channels no mode of the board takes.
#include <string>

#include "app/formats/channel_json.hpp"
#include "app/formats/number_text.hpp"
#include "app/formats/plan_formats.hpp"

namespace varn {

namespace {

// Names come from the file as they are; bytes that are not UTF-8 become U+FFFD.
std::string dumped(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A channel of the summary's lists, by name: {"location":4,"name":"Rptr 4"}.
void append_channel_name(std::string& out, const PlanChannelName& channel) {
  out += '{';
  append_name_members(out, channel.location, channel.name);
  out += '}';
}

class JsonWriter : public PlanWriter {
 public:
  JsonWriter(Sink sink, bool board) : PlanWriter(std::move(sink)), board_(board) {
    out_ += "{\"channels\": [";
  }

  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override {
    // Location and name first, then the chart's object (with the plan's warnings: the
    // channel's own, then the band warnings), written straight into the text.
    out_ += first_ ? "\n{\"location\":" : ",\n{\"location\":";
    append_integer(out_, row.location);
    out_ += ",\"name\":";
    append_json_string(out_, row.name);
    out_ += ',';
    append_channel_members(out_, channel, warnings, &entries_);
    out_ += '}';
    first_ = false;
  }

  void finish(const PlanSummary& summary) override {
    out_ += first_ ? "],\n" : "\n],\n";
    // The summary's object written as the library would write it whole, but with its
    // lists of channels (as long as the plan makes them) one item at a time.
    out_ += "\"summary\": {\"charted\":" + dumped(summary.charted());
    out_ += ",\"transmit\":";
    add_side(summary.transmit());
    out_ += ",\"receive\":";
    add_side(summary.receive());
    Json counts = Json::object();
    for (const auto& [code, count] : summary.warning_counts()) counts[code] = count;
    out_ += ",\"warnings\":" + dumped(counts) + ",\"receive_only\":[";
    // The lists' items written as the library would write each object, the names
    // and warnings' texts escaped by it where they need it.
    add_list(summary.receive_only(), [](std::string& out, const ReceiveOnlyChannel& channel) {
      out += '{';
      append_name_members(out, channel.channel.location, channel.channel.name);
      out += ",\"rx_mhz\":\"";
      append_number_text(out, channel.rx_mhz);
      out += "\",\"warnings\":";
      append_json_warnings(out, channel.warnings);
      out += '}';
    });
    if (board_) {
      out_ += ",\"no_mode\":[";
      add_list(summary.no_mode(), [](std::string& out, const UnchartedChannel& channel) {
        out += '{';
        append_name_members(out, channel.channel.location, channel.channel.name);
        out += ",\"tx_mhz\":\"";
        append_number_text(out, channel.entries.tx_mhz);
        out += "\",\"rx_mhz\":\"";
        append_number_text(out, channel.entries.rx_mhz);
        out += "\",\"warnings\":";
        append_json_warnings(out, channel.warnings);
        out += '}';
      });
    }
    out_ += "}}\n";
  }

  // Not a channel of the chart: the summary lists it.
  void no_mode(const PlanRow& /*row*/, const PassInputs& /*entries*/,
               const std::vector<ChannelWarning>& /*warnings*/) override {}

 private:
  // A list of the summary, one item at a time into the list opened before (`item` writes
  // one into a text); then its end.
  template <class Channels, class Item>
  void add_list(const Channels& channels, Item item) {
    bool first = true;
    for (const auto& channel : channels) {
      if (!first) out_ += ',';
      item(out_, channel);
      first = false;
      drain(false);
    }
    out_ += "]";
  }

  void add_extreme(const std::optional<SynthExtreme>& extreme) {
    if (!extreme) {
      out_ += "null";
      return;
    }
    out_ += "{\"synth_khz\":" + dumped(extreme->synth_khz.to_string()) + ",\"channels\":[";
    bool first = true;
    for (const PlanChannelName& channel : extreme->channels) {
      if (!first) out_ += ',';
      append_channel_name(out_, channel);
      first = false;
      drain(false);
    }
    out_ += "]}";
  }
  void add_side(const SideExtremes& side) {
    out_ += "{\"lowest\":";
    add_extreme(side.lowest);
    out_ += ",\"highest\":";
    add_extreme(side.highest);
    out_ += '}';
  }

  bool board_;
  bool first_ = true;
  NumberTexts entries_;  // the IFs and steps met last
};

}  // namespace

std::unique_ptr<PlanWriter> make_json_writer(PlanWriter::Sink sink, const Board* board) {
  return std::make_unique<JsonWriter>(std::move(sink), board != nullptr);
}

}  // namespace varn
