#pragma once
// CSV read and written with the CSV library. Reading: records one at a time, each with the line of
// the file it begins on, for error messages a reader can find. Quoted fields (embedded commas,
// quotes, line ends), CR, LF and CR LF line ends (each counted as one line) are ordinary input,
// and blank lines are skipped. The file is read as UTF-8 whatever it was saved as
// (text_decoding.hpp: UTF-16 with its mark, a byte-order mark, Windows-1252 bytes), and its
// separator is the one its first record uses (csv_separator.hpp: a comma, a semicolon or a
// tab). A record whose first field begins with '#' is a comment: marked so, and one that
// begins a line but does not parse as CSV (a stray quote) comes whole as its one field.
// Example: "# plan\n\"a,b\",2\r\n" gives the comment {"# plan"} on line 1, then {"a,b", "2"}
// on line 2.
//
// What is read is bounded, so that no input can take more memory than a few records'
// worth: a line (a comment or a blank one too) and a record of at most 64 KiB, a field of
// at most 4 KiB, at most 256 fields. A record beyond any of them comes with a fault that
// says which, and nothing more is read. A failure of the CSV library (out of memory) is
// a read error.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/formats/printable_text.hpp"
#include "app/formats/text_decoding.hpp"

struct csv_parser;

namespace varn {

// The bounds of what a record may hold; generous for any real channel list.
inline constexpr std::size_t csv_record_bytes = 64 * 1024;  // a line, or a record over lines
inline constexpr std::size_t csv_field_bytes = 4 * 1024;
inline constexpr std::size_t csv_record_fields = 256;

struct CsvRecord {
  std::size_t line = 0;  // counted from 1
  std::vector<std::string> fields;
  // Empty, or why the record's quoting is broken or its size beyond the bounds; its
  // fields are then incomplete.
  std::string fault;
  bool comment = false;  // its first field begins with '#'
};

class CsvReader {
 public:
  // Reads from `in`, which stays the caller's; nothing is read yet.
  explicit CsvReader(std::FILE* in);
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;
  ~CsvReader();

  // The next record into `record` (its buffers are reused), or false at the end of
  // the input. A read error ends the input too: see error().
  bool next(CsvRecord& record);
  // The errno of a failed read (ENOMEM when the CSV library ran out of memory), else 0.
  [[nodiscard]] int error() const noexcept { return error_; }
  // The separator, once the first record has been read (a comma until then).
  [[nodiscard]] char separator() const noexcept { return separator_; }
  // The line where a byte was first read as Windows-1252 (not UTF-8), else 0.
  [[nodiscard]] std::size_t foreign_line() const noexcept { return foreign_line_; }

  // Called by the parser's callbacks.
  void take_field(const char* data, std::size_t size);
  void end_record();

 private:
  // take_field() for a field longer than the short copy takes or than its column's field
  // of the record before, kept out of take_field's own code.
  [[gnu::noinline]] void take_longer_field(const char* data, std::size_t size);
  // take_field() for a field beyond a bound or beyond the fields kept from before: cold.
  [[gnu::cold]] void take_other_field(const char* data, std::size_t size);
  enum class Line { Read, End, TooLong };
  Line read_line();
  // The first CR or LF in buffer_ from `from` on, else buffer_'s size.
  std::size_t line_end_from(std::size_t from);
  bool fill();
  // The block read into raw_ when `read`, else nothing, through the decoder onto the
  // text held; `last` at the end of the input.
  void decode(bool read, bool last);
  [[nodiscard]] std::string_view held() const noexcept { return {buffer_.data(), end_}; }
  void feed(const char* data, std::size_t size);
  void restart_parser();
  void finish_input();
  void end_with_fault(std::string fault);

  std::FILE* in_;
  std::unique_ptr<csv_parser> parser_;
  TextDecoder decoder_;
  std::string raw_;  // a block as read that is not its own text, before decoding
  // Decoded bytes before buffer_'s start, to find the line of the first foreign byte.
  std::uint64_t dropped_ = 0;
  std::size_t foreign_line_ = 0;
  char separator_ = ',';
  bool separator_known_ = false;
  bool comment_line_ = false;  // the open record began on a line that begins with '#'
  bool quoting_failed_ = false;

  // What has been read and not yet used, from buffer_[pos_] to buffer_[end_]; a line
  // stays whole in it until it has been fed, so it holds at most one line and a block
  // more. Beyond end_, room for the next block.
  std::string buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool input_ended_ = false;
  std::string_view line_;  // the current line in buffer_, with its line end
  // Where the next CR and LF stand in buffer_ (its size: none there), as last found.
  static constexpr std::size_t unknown_position = static_cast<std::size_t>(-1);
  std::size_t next_cr_ = unknown_position;
  std::size_t next_lf_ = unknown_position;
  std::size_t line_number_ = 0;
  bool at_end_ = false;
  int error_ = 0;
  // The record being read: open from its first line until the line end that ends it.
  CsvRecord* record_ = nullptr;
  bool open_ = false;
  bool complete_ = false;
  std::size_t field_count_ = 0;
  // The record's fields as they stand, held here so that a field is one load away: what
  // the record's vector held when the record opened, and what it has grown to.
  std::string* field_slots_ = nullptr;
  std::size_t slot_count_ = 0;
  std::size_t record_bytes_ = 0;
  std::string_view bound_fault_;  // the bound a field of this record went beyond
};

// Writing: whether a field holds what only quotes keep in a field, the separator, a
// quote or a line end. (Looked for eight bytes at a time, cheaper than a search for any
// of four bytes: it runs for every field written.)
[[nodiscard]] inline bool needs_csv_quotes(std::string_view field) {
  return holds_any_of(field, ',', '"', '\r', '\n');
}
// The field between quotes, each quote in it doubled (by the CSV library), at the end
// of `out`.
void append_quoted_csv_field(std::string& out, std::string_view field);
// A field as CSV has it, quoted only where it must be: where it needs quotes, or begins
// or ends in a blank that a reader would trim.
[[nodiscard]] std::string csv_field(std::string_view field);
// The same at the end of `out`.
void append_csv_field(std::string& out, std::string_view field);
// One CSV line of fields, each as csv_field() gives it, ending in LF.
[[nodiscard]] std::string csv_line(const std::vector<std::string>& fields);

}  // namespace varn
