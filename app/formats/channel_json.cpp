#include "app/formats/channel_json.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "app/formats/channel_text.hpp"
#include "app/formats/joined_names.hpp"
#include "app/formats/number_text.hpp"
#include "app/formats/printable_text.hpp"
#include "app/formats/sized_text.hpp"
#include "app/formats/text_pieces.hpp"

namespace varn {
namespace {

// The fill_* functions write into a tree that may hold the last channel's values, so
// that a plan of many channels reuses its nodes and buffers rather than building and
// freeing a tree per channel. A slot of another kind is replaced; keys keep the order
// of their first writing, which is the documented order.
void fill_string(Json& slot, std::string_view text) {
  if (slot.is_string()) {
    slot.get_ref<std::string&>().assign(text);
  } else {
    slot = std::string(text);
  }
}

void fill_names(Json& slot, std::span<const std::string_view> names) {
  if (!slot.is_array()) slot = Json::array();
  auto& items = slot.get_ref<Json::array_t&>();
  items.resize(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) fill_string(items[i], names[i]);
}

void fill_entry(Json& slot, Mode mode, double value) {
  if (mode == Mode::HighBand) {
    slot = nullptr;
  } else {
    fill_string(slot, number_text(value));
  }
}

void fill_side(Json& out, const ChannelSide& side) {
  fill_string(out["synth_khz"], side.synth_khz.to_string());
  if (side.count) fill_count(out["count"], *side.count);
  out["n"] = side.n;
  if (side.links.has_a()) {
    out["a"] = side.a;
  } else {
    out["a"] = nullptr;
  }
  fill_string(out["n_bits"], side.links.n().digits.view());
  if (side.links.has_a()) {
    fill_string(out["a_bits"], side.links.a().digits.view());
  } else {
    out["a_bits"] = nullptr;
  }
  fill_names(out["open"], side.open);
  fill_names(out["report_open"], side.report_open);
  fill_string(out["achieved_mhz"], side.achieved_mhz.to_string());
}

void fill_warnings(Json& slot, const std::vector<ChannelWarning>& warnings) {
  if (!slot.is_array()) slot = Json::array();
  auto& items = slot.get_ref<Json::array_t&>();
  items.resize(warnings.size());
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    const ChannelWarning& warning = warnings[i];
    Json& item = items[i];
    if (warning.side) {
      fill_string(item["side"], side_name(*warning.side));
    } else {
      item["side"] = nullptr;
    }
    fill_string(item["code"], warning.code);
    fill_string(item["text"], warning.text);
  }
}

}  // namespace

// A board's whole count, as a number where it fits one (it always does within the
// links' reach; far beyond, it is written as its digits).
void fill_count(Json& slot, const ExactDecimal& count) {
  if (const std::optional<std::int64_t> whole = count.to_int64()) {
    slot = *whole;
  } else {
    slot = count.to_string();
  }
}

void fill_board_if(Json& slot, const BoardWorking& board) {
  if (board.if_mhz) {
    fill_string(slot, board.if_mhz->to_string());
  } else {
    slot = nullptr;
  }
}

Json names_json(std::span<const std::string_view> names) {
  Json out;
  fill_names(out, names);
  return out;
}

Json entry_json(Mode mode, double value) {
  Json out;
  fill_entry(out, mode, value);
  return out;
}

Json warnings_json(const std::vector<ChannelWarning>& warnings) {
  Json out;
  fill_warnings(out, warnings);
  return out;
}

void fill_channel_json(Json& out, const Channel& channel,
                       const std::vector<ChannelWarning>& warnings) {
  const PassInputs& inputs = channel.pass.inputs;
  const Mode mode = channel.pass.mode;
  if (channel.board) fill_string(out["board"], channel.board->board);
  fill_string(out["mode"], mode_name(channel));
  fill_string(out["tx_mhz"], channel.transmits ? number_text(inputs.tx_mhz) : no_transmit);
  fill_string(out["rx_mhz"], number_text(inputs.rx_mhz));
  if (channel.board) {
    fill_board_if(out["if_mhz"], *channel.board);
    fill_string(out["step_khz"], channel.board->step_khz.value_or(ExactDecimal{}).to_string());
    fill_string(out["step_from"], step_source_name(channel.step_from));
  } else {
    fill_entry(out["if_mhz"], mode, inputs.if_mhz);
    fill_entry(out["step_khz"], mode, inputs.step_khz);
    if (mode == Mode::HighBand) {
      out["step_from"] = nullptr;
    } else {
      fill_string(out["step_from"], step_source_name(channel.step_from));
    }
  }
  if (channel.transmits) {
    fill_side(out["transmit"], channel.transmit);
  } else {
    out["transmit"] = nullptr;
  }
  fill_side(out["receive"], channel.receive);
  fill_warnings(out["warnings"], warnings);
}

Json channel_json(const Channel& channel) {
  Json out;
  fill_channel_json(out, channel, channel.warnings);
  return out;
}

std::string json_text(const Json& object) { return object.dump(2) + "\n"; }

namespace {

// Printable ASCII without a quote or a backslash stands in JSON as it is: a byte's
// answer looked up, one load for each character of every link name.
constexpr std::array<bool, 256> json_escaped_bytes = [] {
  std::array<bool, 256> escaped{};
  for (std::size_t code = 0; code < escaped.size(); ++code) {
    escaped[code] = code < 0x20 || code >= 0x7F || code == '"' || code == '\\';
  }
  return escaped;
}();
// (A lambda, not a function: a pointer to a function would be called for each character.)
constexpr auto needs_json_escape = [](char c) {
  return json_escaped_bytes[static_cast<unsigned char>(c)];
};

void append_names(std::string& out, std::span<const std::string_view> names) {
  out += '[';
  const bool plain = append_joined_unless(out, names, ',', '"', needs_json_escape);
  if (!plain) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) out += ',';
      append_json_string(out, names[i]);
    }
  }
  out += ']';
}

void append_entry(std::string& out, Mode mode, double value, NumberTexts* texts) {
  if (mode == Mode::HighBand) {
    out += "null";
    return;
  }
  out += '"';
  if (texts != nullptr) {
    texts->append(out, value);
  } else {
    append_number_text(out, value);
  }
  out += '"';
}

// A word of the program's own (a step's source, a side, a warning's code), which never
// needs an escape, as a JSON string.
void append_word(std::string& out, std::string_view word) {
  out += '"';
  out += word;
  out += '"';
}

// A decimal's text, which never needs an escape, as a JSON string.
void append_decimal(std::string& out, const ExactDecimal& value) {
  out += '"';
  value.append_to(out);
  out += '"';
}

// The warnings' objects, comma-separated, for the array around them.
void append_warning_items(std::string& out, const std::vector<ChannelWarning>& warnings) {
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    const ChannelWarning& warning = warnings[i];
    if (i > 0) out += ',';
    out += "{\"side\":";
    if (warning.side) {
      append_word(out, side_name(*warning.side));
    } else {
      out += "null";
    }
    out += ",\"code\":";
    append_word(out, warning.code);
    out += ",\"text\":";
    append_json_string(out, warning.text);
    out += '}';
  }
}

// The rest of a side after its synthesizer frequency's digits, sized at once: where it
// has no board's count, gives the asked frequency (whose text is copied) and its link
// names need no escape, as nearly every side. False, with nothing written, otherwise.
bool append_sized_side_rest(std::string& out, const ChannelSide& side,
                            const WrittenDecimal& asked) {
  if (side.count || asked.decimal == nullptr || !(*asked.decimal == side.achieved_mhz)) {
    return false;
  }
  // A whole number's digits in `room`, as std::to_string writes them.
  const auto digits_of = [](std::array<char, 20>& room, std::int64_t value) {
    const char* const end = std::to_chars(room.data(), room.data() + room.size(), value).ptr;
    return std::string_view(room.data(), static_cast<std::size_t>(end - room.data()));
  };
  std::array<char, 20> n_digits{};  // "-9223372036854775808" at most
  std::array<char, 20> a_digits{};
  const std::string_view n = digits_of(n_digits, side.n);
  const bool has_a = side.links.has_a();
  const std::string_view a = has_a ? digits_of(a_digits, side.a) : std::string_view();
  const std::string_view n_bits = side.links.n().digits.view();
  const std::string_view a_bits = side.links.a().digits.view();
  constexpr std::string_view n_key = "\",\"n\":";
  constexpr std::string_view a_key = ",\"a\":";
  constexpr std::string_view n_bits_key = ",\"n_bits\":\"";
  constexpr std::string_view a_bits_key = "\",\"a_bits\":\"";
  constexpr std::string_view open_key = "\",\"open\":";
  constexpr std::string_view no_a_key = ",\"a\":null,\"n_bits\":\"";
  constexpr std::string_view no_a_bits_key = "\",\"a_bits\":null,\"open\":";
  constexpr std::string_view report_key = ",\"report_open\":";
  constexpr std::string_view achieved_key = ",\"achieved_mhz\":\"";
  const bool same_report = same_names(side.report_open, side.open);
  const std::size_t open = 2 + joined_size(side.open, '"');
  const std::size_t report = same_report ? open : 2 + joined_size(side.report_open, '"');
  const std::size_t fields =
      has_a ? n_key.size() + n.size() + a_key.size() + a.size() + n_bits_key.size() +
                  n_bits.size() + a_bits_key.size() + a_bits.size() + open_key.size()
            : n_key.size() + n.size() + no_a_key.size() + n_bits.size() + no_a_bits_key.size();
  const std::size_t at = out.size();
  char* to = grow_text(
      out, fields + open + report_key.size() + report + achieved_key.size() + asked.size + 2);
  to = put_text(to, n_key);
  to = put_text(to, n);
  if (has_a) {
    to = put_text(to, a_key);
    to = put_text(to, a);
    to = put_text(to, n_bits_key);
    to = put_text(to, n_bits);
    to = put_text(to, a_bits_key);
    to = put_text(to, a_bits);
    to = put_text(to, open_key);
  } else {
    to = put_text(to, no_a_key);
    to = put_text(to, n_bits);
    to = put_text(to, no_a_bits_key);
  }
  char* const open_text = to;
  *to++ = '[';
  if (!write_joined_unless(to, side.open, ',', '"', needs_json_escape)) {
    out.resize(at);
    return false;
  }
  to = open_text + open;
  to[-1] = ']';
  to = put_text(to, report_key);
  if (same_report) {
    // Mostly the same links as open: their text once more.
    to = put_text(to, std::string_view(open_text, open));
  } else {
    *to = '[';
    if (!write_joined_unless(to + 1, side.report_open, ',', '"', needs_json_escape)) {
      out.resize(at);
      return false;
    }
    to += report;
    to[-1] = ']';
  }
  to = put_text(to, achieved_key);
  to = put_text(to, std::string_view(out).substr(asked.at, asked.size));
  put_text(to, "\"}");
  return true;
}

// The keys are written with the quotes and commas around them, and the link digits as
// they are: the plan makes them, of 0s and 1s, and nothing in them needs an escape.
// `asked` is where the object's text of the side's frequency stands. The counts and
// link digits after the synthesizer's frequency are gathered as pieces, appended at once.
void append_side(std::string& object, const ChannelSide& side, const WrittenDecimal& asked) {
  object += "{\"synth_khz\":\"";
  side.synth_khz.append_to(object);
  if (append_sized_side_rest(object, side, asked)) return;
  TextPieces pieces(object);
  pieces.add('"');
  if (side.count) {
    pieces.add(",\"count\":");
    if (const std::optional<std::int64_t> whole = side.count->to_int64()) {
      pieces.add_integer(*whole);
    } else {
      append_decimal(pieces.text(), *side.count);
    }
  }
  pieces.add(",\"n\":");
  pieces.add_integer(side.n);
  if (side.links.has_a()) {
    pieces.add(",\"a\":");
    pieces.add_integer(side.a);
    pieces.add(",\"n_bits\":\"");
    pieces.add(side.links.n().digits.view());
    pieces.add("\",\"a_bits\":\"");
    pieces.add(side.links.a().digits.view());
    pieces.add("\",\"open\":");
  } else {
    pieces.add(",\"a\":null,\"n_bits\":\"");
    pieces.add(side.links.n().digits.view());
    pieces.add("\",\"a_bits\":null,\"open\":");
  }
  std::string& out = pieces.text();
  const std::size_t open_at = out.size();
  append_names(out, side.open);
  const std::size_t open_size = out.size() - open_at;
  out += ",\"report_open\":";
  // Mostly the same links as open: their text once more.
  if (same_names(side.report_open, side.open)) {
    out.append(out, open_at, open_size);
  } else {
    append_names(out, side.report_open);
  }
  out += ",\"achieved_mhz\":\"";
  append_decimal(out, side.achieved_mhz, asked);
  out += "\"}";
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  if (!is_plain_json_text(text)) {
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

void append_channel_json(std::string& out, const Channel& channel,
                         const std::vector<ChannelWarning>& warnings) {
  out += '{';
  append_channel_members(out, channel, warnings);
  out += '}';
}

void append_channel_members(std::string& out, const Channel& channel,
                            const std::vector<ChannelWarning>& warnings, NumberTexts* entries) {
  const PassInputs& inputs = channel.pass.inputs;
  const Mode mode = channel.pass.mode;
  if (channel.board) {
    out += "\"board\":";
    append_json_string(out, channel.board->board);
    out += ',';
  }
  out += "\"mode\":";
  // A board's mode is named by its file; the program's own modes need no escape.
  if (channel.board) {
    append_json_string(out, channel.board->mode);
  } else {
    append_word(out, mode_name(mode));
  }
  out += ",\"tx_mhz\":";
  WrittenDecimal tx_text;
  if (channel.transmits) {
    out += '"';
    tx_text = append_transmit_frequency_text(out, channel);
    out += '"';
  } else {
    append_json_string(out, no_transmit);
  }
  out += ",\"rx_mhz\":\"";
  const WrittenDecimal rx_text = append_receive_frequency_text(out, channel, tx_text);
  out += '"';
  if (channel.board) {
    // A board's own IF and step, as the board worked them.
    out += ",\"if_mhz\":";
    if (channel.board->if_mhz) {
      append_json_string(out, channel.board->if_mhz->to_string());
    } else {
      out += "null";
    }
    out += ",\"step_khz\":";
    append_json_string(out, channel.board->step_khz.value_or(ExactDecimal{}).to_string());
    out += ",\"step_from\":";
    append_word(out, step_source_name(channel.step_from));
  } else {
    out += ",\"if_mhz\":";
    append_entry(out, mode, inputs.if_mhz, entries);
    out += ",\"step_khz\":";
    append_entry(out, mode, inputs.step_khz, entries);
    out += ",\"step_from\":";
    if (mode == Mode::HighBand) {
      out += "null";
    } else {
      append_word(out, step_source_name(channel.step_from));
    }
  }
  out += ",\"transmit\":";
  if (channel.transmits) {
    append_side(out, channel.transmit, tx_text);
  } else {
    out += "null";
  }
  out += ",\"receive\":";
  append_side(out, channel.receive, rx_text);
  out += ",\"warnings\":[";
  append_warning_items(out, warnings);
  out += ']';
}

void append_json_warnings(std::string& out, const std::vector<ChannelWarning>& warnings) {
  out += '[';
  append_warning_items(out, warnings);
  out += ']';
}

void append_name_members(std::string& out, std::int64_t location, std::string_view name) {
  out += "\"location\":";
  append_integer(out, location);
  out += ",\"name\":";
  append_json_string(out, name);
}

}  // namespace varn
