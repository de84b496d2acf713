#pragma once
// The rows of a plan as its first pass read them, kept in an unnamed temporary file for
// the passes that write, so that the plan's file is read and parsed once however many
// passes there are, and a pipe needs no copy of its bytes. The file is written through a
// buffer and read back the same way; it holds nothing in memory beyond its buffers.
//   RowSpool spool;
//   SpoolingRows check(csv_rows, spool, true);  ... the first pass over `check` ...
//   RowSpool::Rows rows(spool);                 ... each writing pass over `rows` ...

#include <cstdint>
#include <string>
#include <vector>

#include "calc/plan/plan_row.hpp"

namespace varn {

class RowSpool {
 public:
  // Makes its unnamed file; error() says why when it could not. Without
  // `chirp_fields`, a CHIRP row's own fields are not kept (no pass writes CHIRP's format);
  // without `sources`, where a row's frequencies were read (the check named every problem
  // of them, so no writing pass names one).
  explicit RowSpool(bool chirp_fields = true, bool sources = true);
  RowSpool(const RowSpool&) = delete;
  RowSpool& operator=(const RowSpool&) = delete;
  ~RowSpool();

  // The errno of the failure that made the spool useless (no file, a full disk, the
  // file size limit, a failed read), else 0. After one, it takes no more rows.
  [[nodiscard]] int error() const noexcept { return error_; }
  // The row, after those taken before it.
  void add(const PlanRow& row);

  // The rows taken, from the first, once all of them have been taken. A failed read
  // ends them, with the spool's error as their read error.
  class Rows final : public PlanRows {
   public:
    explicit Rows(RowSpool& spool);
    bool next(PlanRow& row) override;
    [[nodiscard]] int read_error() const noexcept override { return spool_.error_; }
    // The spool is filled by the first pass, and read only once it has passed them.
    [[nodiscard]] bool checked() const noexcept override { return true; }

   private:
    bool fill(std::size_t wanted);

    RowSpool& spool_;
    // Read from the file and not yet decoded: buffer_[pos_] to buffer_[end_]. The buffer
    // keeps its size from fill to fill, so that no fill clears bytes it reads over.
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::uint64_t offset_ = 0;  // of the file, after buffer_'s end
  };

 private:
  void flush();

  bool chirp_fields_;
  bool sources_;
  int fd_ = -1;
  int error_ = 0;
  std::uint64_t size_ = 0;  // written to the file
  std::string pending_;     // records not yet written
};

// The rows of another source, each handed to a spool as it passes. A spool that
// fails is let go; when the spool is `required` (nothing can read the source again),
// its failure ends the rows there with the spool's error as their read error.
class SpoolingRows final : public PlanRows {
 public:
  SpoolingRows(PlanRows& from, RowSpool& spool, bool required)
      : from_(from), spool_(spool), required_(required) {}
  bool next(PlanRow& row) override;
  [[nodiscard]] int read_error() const noexcept override;
  [[nodiscard]] std::vector<InputNote> notes() const override { return from_.notes(); }

 private:
  PlanRows& from_;
  RowSpool& spool_;
  bool required_;
  bool failed_ = false;
};

}  // namespace varn
