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
  std::uint8_t flags;
};

enum Flag : std::uint8_t {
  location_given = 1,
  receive_only = 2,
  if_given = 4,
  step_given = 8,
};

void put_texts(std::string& out, const std::vector<std::string>& texts) {
  record::put(out, static_cast<std::uint32_t>(texts.size()));
  for (const std::string& text : texts) record::put_text(out, text);
}

void take_texts(std::string_view& in, std::vector<std::string>& texts) {
  // Each text takes at least its length: a count beyond that is no count.
  const std::size_t count =
      std::min<std::size_t>(record::take<std::uint32_t>(in), in.size() / sizeof(std::uint32_t));
  texts.resize(count);
  for (std::string& text : texts) text.assign(record::take_text(in));
}

void put_source(std::string& out, const PlanRow::Source& source) {
  record::put_text(out, source.column);
  record::put_text(out, source.text);
}

void take_source(std::string_view& in, PlanRow::Source& source) {
  source.column.assign(record::take_text(in));
  source.text.assign(record::take_text(in));
}

}  // namespace

void PlanRowCodec::encode(const PlanRow& row, std::string& out, bool chirp_fields) {
  FixedPart fixed{};
  fixed.line = row.line;
  fixed.location = row.location;
  fixed.tx_mhz = row.tx_mhz;
  fixed.rx_mhz = row.rx_mhz;
  fixed.if_mhz = row.if_mhz;
  fixed.step_khz = row.step_khz;
  fixed.tstep_khz = row.tstep_khz;
  fixed.kind = static_cast<std::uint8_t>(row.kind);
  fixed.flags = static_cast<std::uint8_t>(
      (row.location_given ? location_given : 0) | (row.receive_only ? receive_only : 0) |
      (row.if_given ? if_given : 0) | (row.step_given ? step_given : 0));
  record::put(out, fixed);
  record::put_text(out, row.name);
  put_source(out, row.tx_source);
  put_source(out, row.rx_source);
  put_texts(out, chirp_fields ? row.chirp_fields : std::vector<std::string>{});
  put_texts(out, row.comment_fields);
  record::put_text(out, row.note);
  put_texts(out, row.problems);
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
  row.location_given = (fixed.flags & location_given) != 0;
  row.receive_only = (fixed.flags & receive_only) != 0;
  row.if_given = (fixed.flags & if_given) != 0;
  row.step_given = (fixed.flags & step_given) != 0;
  row.name.assign(record::take_text(record));
  take_source(record, row.tx_source);
  take_source(record, row.rx_source);
  take_texts(record, row.chirp_fields);
  take_texts(record, row.comment_fields);
  row.note.assign(record::take_text(record));
  take_texts(record, row.problems);
}

}  // namespace varn
