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

Json name_json(const PlanChannelName& channel) {
  Json out;
  out["location"] = channel.location;
  out["name"] = channel.name;
  return out;
}

Json extreme_json(const std::optional<SynthExtreme>& extreme) {
  if (!extreme) return nullptr;
  Json out;
  out["synth_khz"] = extreme->synth_khz.to_string();
  Json channels = Json::array();
  for (const PlanChannelName& channel : extreme->channels) channels.push_back(name_json(channel));
  out["channels"] = std::move(channels);
  return out;
}

Json side_json(const SideExtremes& side) {
  Json out;
  out["lowest"] = extreme_json(side.lowest);
  out["highest"] = extreme_json(side.highest);
  return out;
}

class JsonWriter : public PlanWriter {
 public:
  JsonWriter(Sink sink, bool board) : PlanWriter(std::move(sink)), board_(board) {
    out_ += "{\"channels\": [";
  }

  void channel(const PlanRow& row, const Channel& channel,
               const std::vector<ChannelWarning>& warnings) override {
    // The plan's warnings: the channel's own, then the band warnings.
    fill_channel_json(chart_, channel, warnings);
    // Location and name first, then the chart's object: spliced as text, which spares
    // building the object a second time.
    head_["location"] = row.location;
    head_["name"] = row.name;
    std::string head = dumped(head_);
    head.back() = ',';
    out_ += first_ ? "\n" : ",\n";
    out_ += head;
    out_ += std::string_view(dumped(chart_)).substr(1);
    first_ = false;
  }

  // Not a channel of the chart: the summary lists it.
  void receive_only(const PlanRow& /*row*/,
                    const std::vector<ChannelWarning>& /*warnings*/) override {}
  void no_mode(const PlanRow& /*row*/, const PassInputs& /*entries*/,
               const std::vector<ChannelWarning>& /*warnings*/) override {}

  void finish(const PlanSummary& summary) override {
    Json out;
    out["charted"] = summary.charted();
    out["transmit"] = side_json(summary.transmit());
    out["receive"] = side_json(summary.receive());
    Json counts = Json::object();
    for (const auto& [code, count] : summary.warning_counts()) counts[code] = count;
    out["warnings"] = std::move(counts);
    out["receive_only"] = Json::array();
    out_ += first_ ? "],\n" : "\n],\n";
    // The receive-only channels, as many as the plan has, one at a time into the
    // empty list at the end, rather than as one tree in memory.
    std::string text = dumped(out);
    text.resize(text.size() - 2);  // "]}"
    out_ += "\"summary\": " + text;
    stream_list(summary.receive_only(), [](const ReceiveOnlyChannel& channel) {
      Json item = name_json(channel.channel);
      item["rx_mhz"] = number_text(channel.rx_mhz);
      item["warnings"] = warnings_json(channel.warnings);
      return item;
    });
    if (board_) {
      out_ += ",\"no_mode\":[";
      stream_list(summary.no_mode(), [](const UnchartedChannel& channel) {
        Json item = name_json(channel.channel);
        item["tx_mhz"] = number_text(channel.entries.tx_mhz);
        item["rx_mhz"] = number_text(channel.entries.rx_mhz);
        item["warnings"] = warnings_json(channel.warnings);
        return item;
      });
    }
    out_ += "}}\n";
  }

 private:
  // The items of a list of the summary, as many as the plan has, one at a time into
  // the list opened before, rather than as one tree in memory; then its end.
  template <class Channels, class Item>
  void stream_list(const Channels& channels, Item item) {
    bool first = true;
    for (const auto& channel : channels) {
      if (!first) out_ += ',';
      out_ += dumped(item(channel));
      first = false;
      drain(false);
    }
    out_ += "]";
  }

  bool board_;
  bool first_ = true;
  // Kept from one channel to the next, their nodes reused.
  Json chart_;
  Json head_;
};

}  // namespace

std::unique_ptr<PlanWriter> make_json_writer(PlanWriter::Sink sink, const Board* board) {
  return std::make_unique<JsonWriter>(std::move(sink), board != nullptr);
}

}  // namespace varn
