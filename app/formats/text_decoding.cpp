#include "app/formats/text_decoding.hpp"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace varn {

namespace {

const auto no_descriptor = reinterpret_cast<iconv_t>(-1);  // NOLINT: iconv's own failure value

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16le_mark = "\xFF\xFE";
constexpr std::string_view utf16be_mark = "\xFE\xFF";
constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD
// The longest UTF-8 a character or a UTF-16 unit pair becomes.
constexpr std::size_t widest_character = 4;

iconv_t open_conversion(const char* from) {
  iconv_t descriptor = iconv_open("UTF-8", from);
  // glibc has both; without them no text could be read at all.
  if (descriptor == no_descriptor) throw std::bad_alloc();
  return descriptor;
}

// Thirty-two bytes at a time, then eight: a block of the input is tested once, as it is
// read.
bool is_ascii(std::string_view text) {
  constexpr std::uint64_t high_bits = 0x8080808080808080U;
  std::uint64_t seen = 0;
  std::size_t i = 0;
  constexpr std::size_t words = 4;
  for (; i + words * sizeof seen <= text.size(); i += words * sizeof seen) {
    std::array<std::uint64_t, words> four{};
    std::memcpy(four.data(), text.data() + i, sizeof four);
    seen |= four[0] | four[1] | four[2] | four[3];
  }
  for (; i + sizeof seen <= text.size(); i += sizeof seen) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    seen |= word;
  }
  for (; i < text.size(); ++i) seen |= static_cast<unsigned char>(text[i]);
  return (seen & high_bits) == 0;
}

struct Converted {
  std::size_t used = 0;  // input bytes taken
  int error = 0;         // 0, EILSEQ (a byte that is not the encoding) or EINVAL (cut)
};

// As much of `in` through `descriptor` into `out` as it takes.
Converted convert(iconv_t descriptor, std::string_view in, std::string& out) {
  Converted result;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): iconv takes char** but only reads
  char* from = const_cast<char*>(in.data());
  std::size_t from_left = in.size();
  while (from_left > 0) {
    const std::size_t kept = out.size();
    out.resize(kept + from_left * 2 + widest_character);
    char* to = out.data() + kept;
    std::size_t to_left = out.size() - kept;
    const std::size_t done = iconv(descriptor, &from, &from_left, &to, &to_left);
    out.resize(out.size() - to_left);
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    result.error = errno;
    break;
  }
  result.used = in.size() - from_left;
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  return result;
}

}  // namespace

TextDecoder::TextDecoder()
    : utf8_(open_conversion("UTF-8")),
      windows_1252_(open_conversion("WINDOWS-1252")),
      utf16_(no_descriptor) {}

TextDecoder::~TextDecoder() {
  iconv_close(utf8_);
  iconv_close(windows_1252_);
  if (utf16_ != no_descriptor) iconv_close(utf16_);
}

void TextDecoder::decode(std::string_view raw, bool last, std::string& out) {
  const std::size_t start = out.size();
  output_start_ = start;
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(raw);
    pending_.clear();
    raw = joined;
  }
  if (encoding_ == Encoding::Unknown) {
    // A byte-order mark names the encoding; until three bytes are there, it may be one.
    if (raw.size() < utf8_mark.size() && !last) {
      pending_ = std::string(raw);
      return;
    }
    if (raw.starts_with(utf16le_mark) || raw.starts_with(utf16be_mark)) {
      encoding_ = raw.starts_with(utf16le_mark) ? Encoding::Utf16Le : Encoding::Utf16Be;
      utf16_ = open_conversion(encoding_ == Encoding::Utf16Le ? "UTF-16LE" : "UTF-16BE");
    } else {
      encoding_ = Encoding::Utf8;
      if (raw.starts_with(utf8_mark)) raw.remove_prefix(utf8_mark.size());
    }
    if (encoding_ != Encoding::Utf8) raw.remove_prefix(utf16le_mark.size());
  }
  if (encoding_ == Encoding::Utf8) {
    decode_utf8(raw, last, out);
  } else {
    decode_utf16(raw, last, out);
  }
  given_ += out.size() - start;
}

bool TextDecoder::take_as_is(std::string_view raw) {
  if (encoding_ != Encoding::Utf8 || !pending_.empty() || !is_ascii(raw)) return false;
  given_ += raw.size();
  return true;
}

void TextDecoder::take_foreign_byte(char byte, std::string& out) {
  if (!first_foreign_) first_foreign_ = given_ + (out.size() - output_start_);
  if (convert(windows_1252_, std::string_view(&byte, 1), out).error != 0) out += replacement;
}

void TextDecoder::decode_utf8(std::string_view raw, bool last, std::string& out) {
  // Most plans are ASCII through and through: no conversion to go through.
  if (is_ascii(raw)) {
    out += raw;
    return;
  }
  while (!raw.empty()) {
    const Converted done = convert(utf8_, raw, out);
    raw.remove_prefix(done.used);
    if (done.error == 0) break;
    if (done.error == EINVAL && !last) {
      pending_ = std::string(raw);  // a character the next bytes complete
      return;
    }
    // Not UTF-8 (or cut by the end of the input): this byte is foreign, the next may
    // begin valid UTF-8 again.
    take_foreign_byte(raw.front(), out);
    raw.remove_prefix(1);
  }
}

void TextDecoder::decode_utf16(std::string_view raw, bool last, std::string& out) {
  constexpr std::size_t unit = 2;
  while (!raw.empty()) {
    const Converted done = convert(utf16_, raw, out);
    raw.remove_prefix(done.used);
    if (done.error == 0) break;
    if (done.error == EINVAL && !last) {
      pending_ = std::string(raw);
      return;
    }
    // A lone surrogate, or half a unit at the end: nothing a text can show.
    out += replacement;
    raw.remove_prefix(raw.size() < unit ? raw.size() : unit);
  }
}

}  // namespace varn
