#pragma once
// A plan row as a record of bytes and back, so that the rows a first pass has read can
// be written again without reading their file a second time: every member of PlanRow
// comes back as it was. A record that was not made here (cut short) comes back as what
// its bytes hold, never as a read past them.

#include <string>
#include <string_view>

#include "calc/plan/plan_row.hpp"

namespace varn {

struct PlanRowCodec {
  // The row's record at the end of `out`. Without `chirp_fields` its CHIRP fields are
  // left out (they come back empty), for passes that write no CHIRP format; without
  // `sources`, where its frequencies were read (they come back empty), for passes after
  // the check, which has named every problem of the row's frequencies.
  static void encode(const PlanRow& row, std::string& out, bool chirp_fields = true,
                     bool sources = true);
  // The record into `row`, its buffers reused.
  static void decode(std::string_view record, PlanRow& row);
};

}  // namespace varn
