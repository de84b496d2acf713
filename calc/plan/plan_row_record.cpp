#include "calc/plan/plan_row_record.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "calc/plan/spilled_list.hpp"

namespace varn {

namespace {

// The members of fixed size, copied as one block: a row's record is written and read
// once per row of the plan.
struct FixedPart {
  std::uint64_t line;
  std::int64_t location;
  double tx_mhz;
  double rx_mhz;
  double if_mhz;
  double step_khz;
  double tstep_khz;
  std::uint8_t kind;
  std::uint16_t flags;
};

enum Flag : std::uint16_t {
  location_given = 1,
  receive_only = 2,
  if_given = 4,
  step_given = 8,
  // The members that are mostly empty take no bytes then: these say which follow.
  has_sources = 16,
  has_chirp_fields = 32,
  has_comment_fields = 64,
  has_note = 128,
  has_problems = 256,
};

// The count, then each text's length and bytes (a comment's fields, a row's problems).
void put_texts(std::string& out, const std::vector<std::string>& texts) {
  record::put(out, static_cast<std::uint32_t>(texts.size()));
  for (const std::string& text : texts) record::put_text(out, text);
}

// The count, the ends and the bytes of a list, each copied in one piece.
void put_text_list(std::string& out, const TextList& list) {
  record::put(out, static_cast<std::uint32_t>(list.size()));
  out.append(list.ends());
  out.append(list.bytes());
}

void take_text_list(std::string_view& in, TextList& list) {
  constexpr std::size_t end_bytes = sizeof(std::uint32_t);
  const std::size_t count =
      std::min<std::size_t>(record::take<std::uint32_t>(in), in.size() / end_bytes);
  const std::string_view ends = in.substr(0, count * end_bytes);
  in.remove_prefix(ends.size());
  // The bytes run to the last text's end; held to the record (assign() holds the ends).
  std::uint32_t last = 0;
  if (count > 0) std::memcpy(&last, ends.data() + ends.size() - end_bytes, end_bytes);
  const std::string_view bytes = in.substr(0, std::min<std::size_t>(last, in.size()));
  in.remove_prefix(bytes.size());
  list.assign(bytes, ends);
}

// A text of the record into a buffer of the row.
void take_text(std::string_view& in, std::string& text) { refill(text, record::take_text(in)); }

void take_texts(std::string_view& in, std::vector<std::string>& texts) {
  // Each text takes at least its length: a count beyond that is no count.
  const std::size_t count =
      std::min<std::size_t>(record::take<std::uint32_t>(in), in.size() / sizeof(std::uint32_t));
  texts.resize(count);
  for (std::string& text : texts) take_text(in, text);
}

void put_source(std::string& out, const PlanRow::Source& source) {
  record::put_text(out, source.column);
  record::put_text(out, source.text);
}

// A member that a record holds only when it is not empty: read when `held`, else
// emptied.
void take_text_if(bool held, std::string_view& in, std::string& text) {
  if (held) {
    take_text(in, text);
  } else {
    text.clear();
  }
}

void take_texts_if(bool held, std::string_view& in, std::vector<std::string>& texts) {
  if (held) {
    take_texts(in, texts);
  } else {
    texts.clear();
  }
}

std::uint16_t flag_if(bool set, Flag flag) { return set ? flag : 0; }

}  // namespace

void PlanRowCodec::encode(const PlanRow& row, std::string& out, bool chirp_fields, bool sources) {
  FixedPart fixed{};
  fixed.line = row.line;
  fixed.location = row.location;
  fixed.tx_mhz = row.tx_mhz;
  fixed.rx_mhz = row.rx_mhz;
  fixed.if_mhz = row.if_mhz;
  fixed.step_khz = row.step_khz;
  fixed.tstep_khz = row.tstep_khz;
  fixed.kind = static_cast<std::uint8_t>(row.kind);
  const bool with_chirp_fields = chirp_fields && !row.chirp_fields.empty();
  fixed.flags = static_cast<std::uint16_t>(
      flag_if(row.location_given, location_given) | flag_if(row.receive_only, receive_only) |
      flag_if(row.if_given, if_given) | flag_if(row.step_given, step_given) |
      flag_if(sources, has_sources) | flag_if(with_chirp_fields, has_chirp_fields) |
      flag_if(!row.comment_fields.empty(), has_comment_fields) |
      flag_if(!row.note.empty(), has_note) | flag_if(!row.problems.empty(), has_problems));
  record::put(out, fixed);
  record::put_text(out, row.name);
  if (sources) {
    put_source(out, row.tx_source);
    put_source(out, row.rx_source);
  }
  if (with_chirp_fields) put_text_list(out, row.chirp_fields);
  if (!row.comment_fields.empty()) put_texts(out, row.comment_fields);
  if (!row.note.empty()) record::put_text(out, row.note);
  if (!row.problems.empty()) put_texts(out, row.problems);
}

void PlanRowCodec::decode(std::string_view record, PlanRow& row) {
  const auto fixed = record::take<FixedPart>(record);
  row.line = fixed.line;
  row.location = fixed.location;
  row.tx_mhz = fixed.tx_mhz;
  row.rx_mhz = fixed.rx_mhz;
  row.if_mhz = fixed.if_mhz;
  row.step_khz = fixed.step_khz;
  row.tstep_khz = fixed.tstep_khz;
  row.kind =
      fixed.kind == static_cast<std::uint8_t>(PlanRow::Kind::Comment)   ? PlanRow::Kind::Comment
      : fixed.kind == static_cast<std::uint8_t>(PlanRow::Kind::Skipped) ? PlanRow::Kind::Skipped
                                                                        : PlanRow::Kind::Channel;
  const auto has = [&](Flag flag) { return (fixed.flags & flag) != 0; };
  row.location_given = has(location_given);
  row.receive_only = has(receive_only);
  row.if_given = has(if_given);
  row.step_given = has(step_given);
  take_text(record, row.name);
  for (PlanRow::Source* source : {&row.tx_source, &row.rx_source}) {
    take_text_if(has(has_sources), record, source->column);
    take_text_if(has(has_sources), record, source->text);
  }
  if (has(has_chirp_fields)) {
    take_text_list(record, row.chirp_fields);
  } else {
    row.chirp_fields.clear();
  }
  take_texts_if(has(has_comment_fields), record, row.comment_fields);
  take_text_if(has(has_note), record, row.note);
  take_texts_if(has(has_problems), record, row.problems);
}

}  // namespace varn
