#pragma once
// One row of a channel plan, as a reader of some file format hands it to the plan:
// the entries the dialogue would have had for that channel, or why there are none.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

// The most bytes copy_short_text() takes.
inline constexpr std::size_t short_text_bytes = 32;

// `size` bytes, at most short_text_bytes, from `from` to `to` as two moves of 16, 8, 4
// or 1 bytes that overlap in the middle, each within the bytes given: a copy without the
// call that a copy of any length makes.
[[gnu::always_inline]] inline void copy_short_text(char* to, const char* from, std::size_t size) {
  struct Sixteen {
    std::uint64_t low;
    std::uint64_t high;
  };
  const auto move_two = [&]<class Word>(Word /*width*/) {
    Word first{};
    Word last{};
    std::memcpy(&first, from, sizeof(Word));
    std::memcpy(&last, from + size - sizeof(Word), sizeof(Word));
    std::memcpy(to, &first, sizeof(Word));
    std::memcpy(to + size - sizeof(Word), &last, sizeof(Word));
  };
  if (size >= sizeof(Sixteen)) {
    move_two(Sixteen{});
  } else if (size >= sizeof(std::uint64_t)) {
    move_two(std::uint64_t{});
  } else if (size >= sizeof(std::uint32_t)) {
    move_two(std::uint32_t{});
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// Texts one after another in one buffer, each where the one before it ends: a row's many
// short fields filled, kept in a record and read back each in one piece, rather than a
// buffer of its own for each.
class TextList {
 public:
  TextList() = default;
  TextList(std::initializer_list<std::string_view> texts) : TextList() {
    assign(std::span(texts.begin(), texts.size()));
  }

  [[nodiscard]] std::size_t size() const noexcept { return ends_.size(); }
  [[nodiscard]] bool empty() const noexcept { return ends_.empty(); }
  [[nodiscard]] std::string_view operator[](std::size_t i) const {
    const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return {bytes_.data() + begin, ends_[i] - begin};
  }
  void clear() noexcept {
    bytes_.clear();
    ends_.clear();
  }
  // The list of these texts, its buffers sized once.
  void assign(std::span<const std::string_view> texts) {
    std::size_t size = 0;
    for (const std::string_view text : texts) size += text.size();
    bytes_.resize(size);
    ends_.resize(texts.size());
    std::uint32_t end = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string_view text = texts[i];
      // Most fields are short: copied without a call.
      if (text.size() <= short_text_bytes) {
        copy_short_text(bytes_.data() + end, text.data(), text.size());
      } else {
        std::memcpy(bytes_.data() + end, text.data(), text.size());
      }
      end += static_cast<std::uint32_t>(text.size());
      ends_[i] = end;
    }
  }

  // The texts' bytes, and where each ends as 32-bit counts in the machine's order: the
  // list as a record keeps it.
  [[nodiscard]] std::string_view bytes() const noexcept { return bytes_; }
  [[nodiscard]] std::string_view ends() const noexcept {
    return {reinterpret_cast<const char*>(ends_.data()),  // NOLINT: the counts as bytes
            ends_.size() * sizeof(std::uint32_t)};
  }
  // The list of bytes() and ends() as another gave them. Ends out of order or beyond the
  // bytes (a record cut short) are held to them, so that no text lies outside.
  void assign(std::string_view bytes, std::string_view ends) {
    bytes_.assign(bytes);
    ends_.resize(ends.size() / sizeof(std::uint32_t));
    if (!ends_.empty())
      std::memcpy(ends_.data(), ends.data(), ends_.size() * sizeof(std::uint32_t));
    std::uint32_t before = 0;
    for (std::uint32_t& end : ends_) {
      end = std::clamp(end, before, static_cast<std::uint32_t>(bytes_.size()));
      before = end;
    }
  }

  friend bool operator==(const TextList&, const TextList&) = default;

 private:
  std::string bytes_;
  std::vector<std::uint32_t> ends_;  // where each text ends in bytes_
};

struct PlanRow {
  // A channel; a comment in its place among them (CHIRP's '#' records), which a writer
  // of the plan's own format keeps; a row left out of the plan with a note that says
  // why (CHIRP skips a row without a frequency).
  enum class Kind { Channel, Comment, Skipped };
  Kind kind = Kind::Channel;
  std::size_t line = 0;         // of the file, counted from 1
  std::int64_t location = 0;    // CHIRP's Location; in a plain list the row's number, from 1
  bool location_given = false;  // the row's own Location (CHIRP), which another may repeat
  std::string name;
  bool receive_only = false;  // CHIRP Duplex "off": no transmit side
  double tx_mhz = 0;          // 0 only when receive_only
  double rx_mhz = 0;          // 0: the transmit frequency
  double if_mhz = 0;          // 0: the dialogue's default
  double step_khz = 0;        // 0: the dialogue's default
  bool if_given = false;      // the row has an IF, even 0: the plan's --if does not apply
  bool step_given = false;
  // Where each frequency was read, for the messages about it: the column, and the
  // text as it stands there; no text for a frequency worked out from others (CHIRP's
  // Frequency plus Offset, a plain row's transmit frequency standing for its receive).
  struct Source {
    std::string column;
    std::string text;
  };
  Source tx_source;
  Source rx_source;
  double tstep_khz = 0;  // CHIRP's TStep, the radio's tuning step; 0 when none
  // A CHIRP row's fields in the order of CHIRP's 21 columns (Location, Name, Frequency,
  // ... DVCODE), each empty where its file has no such column; nothing for another
  // layout. A writer of CHIRP's format carries them over.
  TextList chirp_fields;
  // A comment's fields as they were read; why a row is skipped ("the Frequency is
  // empty, and CHIRP leaves such a row out").
  std::vector<std::string> comment_fields;
  std::string note;
  // Why the row cannot be used, one text per fault, without file and line; a row with
  // problems carries no usable entries. A bad header row comes out as such a row, and
  // ends the input.
  std::vector<std::string> problems;
};

// A text into a buffer that a reader fills row after row (a CSV field, a row's name):
// emptied and appended to rather than assigned, the same bytes with less work for a
// buffer that already holds them. The buffer mostly held a text as long or longer the
// row before (the same column's): a short text is then copied in place, the buffer cut
// to its length.
inline void refill(std::string& buffer, std::string_view text) {
  if (text.size() <= buffer.size() && text.size() <= short_text_bytes) {
    buffer.resize(text.size());
    copy_short_text(buffer.data(), text.data(), text.size());
    return;
  }
  buffer.clear();
  buffer.append(text);
}

// What a reader tells about the input as a whole, with the first line it concerns
// ("bytes that are not UTF-8 ...").
struct InputNote {
  std::size_t line = 0;
  std::string text;
};

// Where the plan's rows come from: a reader of one file format.
class PlanRows {
 public:
  PlanRows() = default;
  PlanRows(const PlanRows&) = delete;
  PlanRows& operator=(const PlanRows&) = delete;
  virtual ~PlanRows() = default;

  // The next row into `row` (its buffers reused), or false at the end of the rows.
  virtual bool next(PlanRow& row) = 0;
  // The errno of a failed read, else 0; the rows end at such a failure.
  [[nodiscard]] virtual int read_error() const noexcept = 0;
  // Once the rows have ended: what the reader has to say of the input.
  [[nodiscard]] virtual std::vector<InputNote> notes() const { return {}; }
  // Whether these are the rows a check has read and passed, kept from its pass: a
  // writing pass then has no problem of their frequencies to look for again.
  [[nodiscard]] virtual bool checked() const noexcept { return false; }
};

}  // namespace varn
