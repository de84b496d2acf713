#include "app/formats/csv_records.hpp"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/formats/csv_separator.hpp"
#include "calc/plan/plan_row.hpp"

namespace varn {

namespace {

// Read at a time; the buffer holds a line of the longest and one such block.
constexpr std::size_t block_bytes = 64 * 1024;

constexpr std::string_view long_record = "the row is longer than 65536 bytes";
constexpr std::string_view long_field = "a field is longer than 4096 bytes";
constexpr std::string_view many_fields = "the row has more than 256 fields";
static_assert(csv_record_bytes == 65536 && csv_field_bytes == 4096 && csv_record_fields == 256,
              "the faults name the bounds");

// CR, LF and CR LF each end a record (the LF of a CR LF then ends an empty one, which
// the parser skips); inside quotes either stays part of the field.
int is_blank(unsigned char c) { return c == ' ' || c == '\t' ? 1 : 0; }
// With tabs for separators, only a blank is space around a field.
int is_space(unsigned char c) { return c == ' ' ? 1 : 0; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// The parser's callbacks; the field's, which runs for every field of every row, has
// take_field() in it (on_field() is below it).
void on_field(void* data, std::size_t size, void* reader);
void on_record_end(int /*terminator*/, void* reader) {
  static_cast<CsvReader*>(reader)->end_record();
}

bool is_blank_line(std::string_view line) {
  for (const char c : line) {
    if (!is_line_end(c) && is_blank(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// A line whose first field begins with '#', quoted or not: no header to read the
// separator from.
bool is_comment_line(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  line.remove_prefix(first);
  if (line.starts_with('"')) line.remove_prefix(1);
  return line.starts_with('#');
}

std::string_view without_line_end(std::string_view line) {
  while (!line.empty() && is_line_end(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace

CsvReader::CsvReader(std::FILE* in) : in_(in), parser_(std::make_unique<csv_parser>()) {
  restart_parser();
}

CsvReader::~CsvReader() { csv_free(parser_.get()); }

void CsvReader::restart_parser() {
  csv_free(parser_.get());
  // Strict: a stray quote in a field, or text after a closing quote, is an error
  // rather than a guess; so is a quote still open at the end of the input.
  csv_init(parser_.get(), CSV_STRICT | CSV_STRICT_FINI);
  // The library's own record ends and blanks are ours (CR or LF; blank or tab), and it
  // tests them without a call per byte; with tabs for separators a tab is no blank.
  if (separator_ == '\t') csv_set_space_func(parser_.get(), is_space);
  csv_set_delim(parser_.get(), static_cast<unsigned char>(separator_));
}

bool CsvReader::next(CsvRecord& record) {
  record_ = &record;
  complete_ = false;
  while (!complete_) {
    if (at_end_) return false;
    const Line got = read_line();
    if (got == Line::End) {
      finish_input();
      continue;
    }
    if (!open_) {
      record.line = line_number_;
      record.fault.clear();
      field_slots_ = record.fields.data();
      slot_count_ = std::min(record.fields.size(), csv_record_fields);
      field_count_ = 0;
      record_bytes_ = 0;
      bound_fault_ = {};
      quoting_failed_ = false;
    }
    if (got == Line::TooLong) {
      end_with_fault(std::string(long_record));
      continue;
    }
    const std::string_view line = line_;
    if (!open_) {
      if (is_blank_line(line)) continue;
      if (!separator_known_ && !is_comment_line(line)) {
        separator_ = header_separator(line);
        separator_known_ = true;
        restart_parser();
      }
      comment_line_ = line.starts_with('#');
      open_ = true;
    }
    record_bytes_ += line.size();
    if (record_bytes_ > csv_record_bytes) {
      end_with_fault(std::string(long_record));
      continue;
    }
    feed(line.data(), line.size());
    // A comment line is a comment whatever its quotes say: it never spoils its row nor
    // runs on into the lines after it.
    if (comment_line_ && (open_ || quoting_failed_)) {
      if (open_) restart_parser();
      record.fields.assign(1, std::string(without_line_end(line)));
      record.fault.clear();
      field_count_ = 1;
      quoting_failed_ = false;
      end_record();
    }
  }
  record.comment = !record.fields.empty() && record.fields.front().starts_with('#');
  return true;
}

bool CsvReader::fill() {
  if (input_ended_) return false;
  dropped_ += pos_;
  std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
  end_ -= pos_;
  next_cr_ = next_lf_ = unknown_position;
  pos_ = 0;
  const std::size_t kept = end_;
  // A block may give no text yet (the half of a character, the start of a mark).
  for (;;) {
    // Read where its text goes: a block of plain ASCII, as nearly every one is, is its
    // own text and stays there. The buffer keeps its size, so that no read clears bytes.
    if (buffer_.size() < end_ + block_bytes) buffer_.resize(end_ + block_bytes);
    const std::size_t got = std::fread(buffer_.data() + end_, 1, block_bytes, in_);
    if (got == 0) {
      input_ended_ = true;
      if (std::ferror(in_) != 0) error_ = errno != 0 ? errno : EIO;
      decode(false, true);
      return end_ > kept;
    }
    if (decoder_.take_as_is(std::string_view(buffer_).substr(end_, got))) {
      end_ += got;
      return true;
    }
    raw_.assign(buffer_, end_, got);
    decode(true, false);
    if (end_ > kept) return true;
  }
}

void CsvReader::decode(bool read, bool last) {
  buffer_.resize(end_);
  decoder_.decode(read ? std::string_view(raw_) : std::string_view(), last, buffer_);
  end_ = buffer_.size();
}

std::size_t CsvReader::line_end_from(std::size_t from) {
  // Each of CR and LF is looked for once per stretch of the buffer, so that a file with
  // only one of them is not searched for the other again on every line.
  const auto next = [&](char c, std::size_t& at) {
    if (at == unknown_position || at < from) {
      at = std::min(held().find(c, from), end_);
    }
    return at;
  };
  return std::min(next('\r', next_cr_), next('\n', next_lf_));
}

CsvReader::Line CsvReader::read_line() {
  // A line ends at a CR, a LF or a CR LF. A CR at the end of what has been read may
  // have its LF in the next block.
  std::size_t end = pos_;
  for (;;) {
    end = line_end_from(end);
    const bool cr_at_end = end + 1 == end_ && buffer_[end] == '\r';
    if (end < end_ && !cr_at_end) break;
    if (end - pos_ > csv_record_bytes) break;
    const std::size_t scanned = end - pos_;
    const bool more = fill();  // moves the unused bytes to the buffer's start
    end = pos_ + scanned;
    if (!more) break;
  }
  if (error_ != 0) return Line::End;
  if (end - pos_ > csv_record_bytes) {
    ++line_number_;
    return Line::TooLong;
  }
  if (end == pos_ && end == end_) return Line::End;
  if (end < end_) ++end;
  if (end < end_ && buffer_[end - 1] == '\r' && buffer_[end] == '\n') ++end;
  line_ = held().substr(pos_, end - pos_);
  pos_ = end;
  ++line_number_;
  if (foreign_line_ == 0 && decoder_.first_foreign() &&
      *decoder_.first_foreign() < dropped_ + end) {
    foreign_line_ = line_number_;
  }
  return Line::Read;
}

void CsvReader::feed(const char* data, std::size_t size) {
  const bool parsed = csv_parse(parser_.get(), data, size, on_field, on_record_end, this) == size;
  if (!bound_fault_.empty()) {
    end_with_fault(std::string(bound_fault_));
    return;
  }
  if (parsed) return;
  if (csv_error(parser_.get()) != CSV_EPARSE) {
    // The library's own failure, not the input's: its buffer could not grow.
    error_ = ENOMEM;
    at_end_ = true;
    open_ = false;
    return;
  }
  // The rest of this line is lost with the broken record; the next begins on a new line.
  restart_parser();
  record_->fault = "badly quoted field";
  quoting_failed_ = true;
  end_record();
}

void CsvReader::end_with_fault(std::string fault) {
  // Nothing past a bound is read: the input might not end at all (/dev/zero).
  record_->fault = std::move(fault);
  if (record_->line == 0) record_->line = line_number_;
  end_record();
  at_end_ = true;
}

void CsvReader::finish_input() {
  at_end_ = true;
  if (!open_) return;
  // The last line had no line end, or a quote is still open.
  if (csv_fini(parser_.get(), on_field, on_record_end, this) != 0) {
    restart_parser();
    record_->fault = "quoted field not closed by the end of the input";
    end_record();
  }
  if (open_) end_record();
}

[[gnu::always_inline]] inline void CsvReader::take_field(const char* data, std::size_t size) {
  // Nearly every field: short, within the bounds, and no longer than its column's field
  // of the record before, whose buffer it is copied into in place. The rest apart, so
  // that this stays short and calls nothing (no registers to save on every field).
  if (size <= short_text_bytes && field_count_ < slot_count_) {
    std::string& field = field_slots_[field_count_];
    if (size <= field.size()) {
      field.resize(size);
      copy_short_text(field.data(), data, size);
      ++field_count_;
      return;
    }
  }
  take_longer_field(data, size);
}

void CsvReader::take_longer_field(const char* data, std::size_t size) {
  if (size <= csv_field_bytes && field_count_ < slot_count_) {
    refill(field_slots_[field_count_], std::string_view(data, size));
    ++field_count_;
    return;
  }
  take_other_field(data, size);
}

namespace {
void on_field(void* data, std::size_t size, void* reader) {
  static_cast<CsvReader*>(reader)->take_field(static_cast<const char*>(data), size);
}
}  // namespace

void CsvReader::take_other_field(const char* data, std::size_t size) {
  if (!bound_fault_.empty()) return;
  if (size > csv_field_bytes || field_count_ == csv_record_fields) {
    bound_fault_ = size > csv_field_bytes ? long_field : many_fields;
    slot_count_ = 0;  // every field after it comes here, and is dropped
    return;
  }
  // A field beyond those of the records before.
  std::vector<std::string>& fields = record_->fields;
  fields.emplace_back(data, size);
  field_slots_ = fields.data();
  slot_count_ = fields.size();
  ++field_count_;
}

void CsvReader::end_record() {
  record_->fields.resize(field_count_);
  open_ = false;
  complete_ = true;
}

void append_csv_field(std::string& out, std::string_view field) {
  if (needs_csv_quotes(field) || field.starts_with(' ') || field.ends_with(' ')) {
    append_quoted_csv_field(out, field);
  } else {
    out += field;
  }
}

void append_quoted_csv_field(std::string& out, std::string_view field) {
  const std::size_t at = out.size();
  out.resize(at + field.size() * 2 + 2);
  out.resize(at + csv_write(out.data() + at, field.size() * 2 + 2, field.data(), field.size()));
}

std::string csv_field(std::string_view field) {
  std::string out;
  append_csv_field(out, field);
  return out;
}

std::string csv_line(const std::vector<std::string>& fields) {
  std::string out;
  for (const std::string& field : fields) {
    if (!out.empty()) out += ',';
    out += csv_field(field);
  }
  return out + "\n";
}

}  // namespace varn
