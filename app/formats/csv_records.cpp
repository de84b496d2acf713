#include "app/formats/csv_records.hpp"

#include <csv.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace varn {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// CR, LF and CR LF each end a record (the LF of a CR LF then ends an empty one, which
// the parser skips); inside quotes either stays part of the field.
int is_record_end(unsigned char c) { return c == '\n' || c == '\r' ? 1 : 0; }
int is_blank(unsigned char c) { return c == ' ' || c == '\t' ? 1 : 0; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

void on_field(void* data, std::size_t size, void* reader) {
  static_cast<CsvReader*>(reader)->take_field(static_cast<const char*>(data), size);
}
void on_record_end(int /*terminator*/, void* reader) {
  static_cast<CsvReader*>(reader)->end_record();
}

bool is_blank_line(std::string_view line) {
  for (const char c : line) {
    if (!is_line_end(c) && is_blank(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

}  // namespace

CsvReader::CsvReader(std::FILE* in) : in_(in), parser_(std::make_unique<csv_parser>()) {
  restart_parser();
}

CsvReader::~CsvReader() {
  csv_free(parser_.get());
  std::free(chunk_);  // getline allocates its buffer with malloc
}

void CsvReader::restart_parser() {
  csv_free(parser_.get());
  // Strict: a stray quote in a field, or text after a closing quote, is an error
  // rather than a guess; so is a quote still open at the end of the input.
  csv_init(parser_.get(), CSV_STRICT | CSV_STRICT_FINI);
  csv_set_term_func(parser_.get(), is_record_end);
  csv_set_space_func(parser_.get(), is_blank);
}

bool CsvReader::next(CsvRecord& record) {
  record_ = &record;
  complete_ = false;
  while (!complete_) {
    if (at_end_) return false;
    if (!read_line()) {
      finish_input();
      continue;
    }
    std::string_view line = line_;
    if (line_number_ == 1 && line.starts_with(byte_order_mark)) line.remove_prefix(3);
    if (!open_) {
      if (is_blank_line(line) || line.starts_with('#')) continue;
      record.line = line_number_;
      record.fault.clear();
      field_count_ = 0;
      open_ = true;
    }
    feed(line.data(), line.size());
  }
  return true;
}

bool CsvReader::read_line() {
  if (chunk_pos_ == chunk_size_) {
    errno = 0;
    const ssize_t size = getline(&chunk_, &chunk_capacity_, in_);
    if (size < 0) {
      if (std::ferror(in_) != 0) error_ = errno != 0 ? errno : EIO;
      return false;
    }
    chunk_size_ = static_cast<std::size_t>(size);
    chunk_pos_ = 0;
  }
  // getline stops only at LF: a bare CR inside its chunk ends a line too. The LF of a
  // CR LF is in the same chunk, since getline reads through to it.
  std::size_t end = chunk_pos_;
  while (end < chunk_size_ && !is_line_end(chunk_[end])) ++end;
  if (end < chunk_size_) ++end;
  if (end < chunk_size_ && chunk_[end - 1] == '\r' && chunk_[end] == '\n') ++end;
  line_ = std::string_view(chunk_ + chunk_pos_, end - chunk_pos_);
  chunk_pos_ = end;
  ++line_number_;
  return true;
}

void CsvReader::feed(const char* data, std::size_t size) {
  if (csv_parse(parser_.get(), data, size, on_field, on_record_end, this) == size) return;
  // The rest of this line is lost with the broken record; the next begins on a new line.
  restart_parser();
  record_->fault = "badly quoted field";
  end_record();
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

void CsvReader::take_field(const char* data, std::size_t size) {
  std::vector<std::string>& fields = record_->fields;
  if (field_count_ < fields.size()) {
    fields[field_count_].assign(data, size);
  } else {
    fields.emplace_back(data, size);
  }
  ++field_count_;
}

void CsvReader::end_record() {
  record_->fields.resize(field_count_);
  open_ = false;
  complete_ = true;
}

std::string csv_field(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos && !field.starts_with(' ') &&
      !field.ends_with(' ')) {
    return std::string(field);
  }
  std::string quoted(field.size() * 2 + 2, '\0');
  quoted.resize(csv_write(quoted.data(), quoted.size(), field.data(), field.size()));
  return quoted;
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
