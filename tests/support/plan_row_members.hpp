#pragma once
// Every member of a plan row as one tuple, so that two rows compare equal only when all
// of them do: a row read back, or read among others, against the row it must be.

#include <cstddef>
#include <ostream>
#include <tuple>

#include "calc/plan/plan_row.hpp"

namespace varn {

// A list's texts as GoogleTest shows a value that differs.
inline void PrintTo(const TextList& list, std::ostream* out) {
  *out << "{";
  for (std::size_t i = 0; i < list.size(); ++i) *out << (i == 0 ? "\"" : ", \"") << list[i] << '"';
  *out << "}";
}

inline auto plan_row_members(const PlanRow& row) {
  return std::tie(row.kind, row.line, row.location, row.location_given, row.name, row.receive_only,
                  row.tx_mhz, row.rx_mhz, row.if_mhz, row.step_khz, row.if_given, row.step_given,
                  row.tx_source.column, row.tx_source.text, row.rx_source.column,
                  row.rx_source.text, row.tstep_khz, row.chirp_fields, row.comment_fields, row.note,
                  row.problems);
}

}  // namespace varn
