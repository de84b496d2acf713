#include "app/files/row_spool.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/plan/plan_row_record.hpp"
#include "tests/support/plan_row_members.hpp"

namespace varn {
namespace {

// Rows of each kind with each member set apart from the others' values, some long.
std::vector<PlanRow> sample_rows(std::size_t count) {
  std::vector<PlanRow> rows;
  for (std::size_t i = 0; i < count; ++i) {
    PlanRow row;
    row.kind = i % 3 == 0   ? PlanRow::Kind::Channel
               : i % 3 == 1 ? PlanRow::Kind::Comment
                            : PlanRow::Kind::Skipped;
    row.line = i + 2;
    row.location = static_cast<std::int64_t>(i) - 7;
    row.location_given = i % 2 == 0;
    row.name = "name " + std::to_string(i) + std::string(i % 5 == 0 ? 5000 : 0, 'n');
    if (i % 11 == 0) row.name += std::string("\0\n\xff", 3);
    row.receive_only = i % 4 == 1;
    row.tx_mhz = 144.0125 + static_cast<double>(i);
    row.rx_mhz = 145.6 + static_cast<double>(i);
    row.if_mhz = 21.4;
    row.step_khz = 6.25;
    row.if_given = i % 5 == 1;
    row.step_given = i % 6 == 1;
    row.tx_source = {"tx_mhz", std::to_string(i)};
    row.rx_source = {"Offset", i % 2 == 0 ? "" : "0.6"};
    row.tstep_khz = 12.5;
    if (i % 7 == 3) {
      row.chirp_fields = {std::to_string(i), "", "145.000000", "+", "Tone", "a name of 21 letters"};
    }
    if (i % 7 == 4) row.comment_fields = {"#", "a comment"};
    row.note = i % 9 == 0 ? "" : "note " + std::to_string(i);
    if (i % 13 == 0) row.problems = {"one", "two"};
    rows.push_back(row);
  }
  return rows;
}

TEST(RowSpool, RowsComeBackWholeAndInOrderForEveryPass) {
  const std::vector<PlanRow> rows = sample_rows(300);  // megabytes: many blocks
  RowSpool spool;
  ASSERT_EQ(spool.error(), 0);
  for (const PlanRow& row : rows) spool.add(row);
  for (int pass = 0; pass < 2; ++pass) {
    RowSpool::Rows back(spool);
    // A row read into reused buffers: what the last one held must not stay behind.
    PlanRow row;
    std::size_t count = 0;
    while (back.next(row)) {
      ASSERT_LT(count, rows.size());
      EXPECT_TRUE(plan_row_members(row) == plan_row_members(rows[count]))
          << "row " << count << ", pass " << pass;
      ++count;
    }
    EXPECT_EQ(count, rows.size()) << "pass " << pass;
    EXPECT_EQ(back.read_error(), 0);
  }
}

TEST(RowSpool, ARecordCutShortComesBackAsWhatItsBytesHold) {
  // A row of each kind, one with CHIRP fields, cut everywhere: no text comes back longer
  // than the bytes there were.
  for (const PlanRow& row : {sample_rows(1)[0], sample_rows(4)[3]}) {
    std::string record;
    PlanRowCodec::encode(row, record);
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
      PlanRow back;
      PlanRowCodec::decode(std::string_view(record).substr(0, cut), back);
      EXPECT_LE(back.name.size(), cut) << cut;
      EXPECT_LE(back.chirp_fields.bytes().size(), cut) << cut;
      for (std::size_t i = 0; i < back.chirp_fields.size(); ++i) {
        EXPECT_LE(back.chirp_fields[i].size(), back.chirp_fields.bytes().size()) << cut;
      }
    }
    PlanRow back;
    PlanRowCodec::decode(record, back);
    EXPECT_TRUE(plan_row_members(back) == plan_row_members(row));
  }
}

// Rows taken through the spool as they pass, and the source's end and notes kept.
class ListedRows final : public PlanRows {
 public:
  explicit ListedRows(std::vector<PlanRow> rows) : rows_(std::move(rows)) {}
  bool next(PlanRow& row) override {
    if (at_ == rows_.size()) return false;
    row = rows_[at_++];
    return true;
  }
  [[nodiscard]] int read_error() const noexcept override { return 0; }
  [[nodiscard]] std::vector<InputNote> notes() const override { return {{3, "a note"}}; }

 private:
  std::vector<PlanRow> rows_;
  std::size_t at_ = 0;
};

// A spool that leaves out a CHIRP row's own fields, where the frequencies were read, or
// both: those come back empty, every other member as it was.
TEST(RowSpool, WhatASpoolLeavesOutComesBackEmptyAndNothingElse) {
  const std::vector<PlanRow> rows = sample_rows(40);
  for (const bool chirp_fields : {false, true}) {
    for (const bool sources : {false, true}) {
      RowSpool spool(chirp_fields, sources);
      for (const PlanRow& row : rows) spool.add(row);
      RowSpool::Rows back(spool);
      PlanRow row;
      std::size_t count = 0;
      while (back.next(row)) {
        ASSERT_LT(count, rows.size());
        PlanRow expected = rows[count++];
        if (!chirp_fields) expected.chirp_fields.clear();
        if (!sources) expected.tx_source = expected.rx_source = {};
        EXPECT_TRUE(plan_row_members(row) == plan_row_members(expected))
            << "row " << count - 1 << ", CHIRP fields " << chirp_fields << ", sources " << sources;
      }
      EXPECT_EQ(count, rows.size());
    }
  }
}

TEST(RowSpool, SpoolingRowsHandEachRowOnAndKeepIt) {
  const std::vector<PlanRow> rows = sample_rows(40);
  ListedRows source(rows);
  RowSpool spool;
  SpoolingRows passing(source, spool, true);
  PlanRow row;
  std::size_t count = 0;
  while (passing.next(row)) EXPECT_TRUE(plan_row_members(row) == plan_row_members(rows[count++]));
  EXPECT_EQ(count, rows.size());
  EXPECT_EQ(passing.read_error(), 0);
  ASSERT_EQ(passing.notes().size(), 1U);
  EXPECT_EQ(passing.notes()[0].text, "a note");
  RowSpool::Rows back(spool);
  count = 0;
  while (back.next(row)) EXPECT_TRUE(plan_row_members(row) == plan_row_members(rows[count++]));
  EXPECT_EQ(count, rows.size());
}

}  // namespace
}  // namespace varn
