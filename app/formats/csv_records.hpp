#pragma once
// CSV read and written with the CSV library. Reading: records one at a time, each with the line of
// the file it begins on, for error messages a reader can find. Quoted fields (embedded commas,
// quotes, line ends), CR, LF and CR LF line ends (each counted as one line) and a UTF-8 byte-order
// mark are ordinary input; a line that begins with
// '#' between records is a comment, and blank lines are skipped.
// Example: "# plan\n\"a,b\",2\r\n" gives one record on line 2: {"a,b", "2"}.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct csv_parser;

namespace varn {

struct CsvRecord {
  std::size_t line = 0;  // counted from 1
  std::vector<std::string> fields;
  // Empty, or why the record's quoting is broken; its fields are then incomplete.
  std::string fault;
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
  // The errno of a failed read, else 0.
  [[nodiscard]] int error() const noexcept { return error_; }

  // Called by the parser's callbacks.
  void take_field(const char* data, std::size_t size);
  void end_record();

 private:
  bool read_line();
  void feed(const char* data, std::size_t size);
  void restart_parser();
  void finish_input();

  std::FILE* in_;
  std::unique_ptr<csv_parser> parser_;
  // getline's buffer, reused: what it read up to a LF, which may hold several lines
  // that end in a bare CR.
  char* chunk_ = nullptr;
  std::size_t chunk_capacity_ = 0;
  std::size_t chunk_size_ = 0;
  std::size_t chunk_pos_ = 0;
  std::string_view line_;  // the current line in chunk_, with its line end
  std::size_t line_number_ = 0;
  bool at_end_ = false;
  int error_ = 0;
  // The record being read: open from its first line until the line end that ends it.
  CsvRecord* record_ = nullptr;
  bool open_ = false;
  bool complete_ = false;
  std::size_t field_count_ = 0;
};

// Writing: a field as CSV has it, quoted (by the CSV library) only where it must be.
[[nodiscard]] std::string csv_field(std::string_view field);
// One CSV line of fields, each as csv_field() gives it, ending in LF.
[[nodiscard]] std::string csv_line(const std::vector<std::string>& fields);

}  // namespace varn
