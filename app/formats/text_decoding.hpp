#pragma once
// The bytes of a text file as UTF-8, whatever the program that saved it wrote, so that
// every writer gets the same valid text (a name in the CSV, the text and the JSON alike):
//   - UTF-16 (little or big endian) with its byte-order mark, as spreadsheets save
//     "Unicode text", is decoded;
//   - UTF-8 stays as it is, its byte-order mark dropped;
//   - a byte that is no part of valid UTF-8 is read as Windows-1252 (Latin-1 and the
//     letters Windows adds at 0x80 to 0x9F), as older programs save names; a byte that
//     Windows-1252 leaves undefined becomes U+FFFD. Where that first happened is kept,
//     for a note to the user.
// The conversions are iconv's. Example: "Caf\xE9" gives "Caf\xC3\xA9" ("Café"), its
// first foreign byte at offset 3 of the output.

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varn {

class TextDecoder {
 public:
  enum class Encoding { Unknown, Utf8, Utf16Le, Utf16Be };

  TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;
  ~TextDecoder();

  // Appends what `raw`, the next bytes of the input, give as UTF-8 to `out`. A
  // character cut by the end of `raw` waits for the next bytes; `last` says there are
  // none, and what waits is then decoded as it is.
  void decode(std::string_view raw, bool last, std::string& out);
  // Whether `raw`, the next bytes of the input, is the text decode() would give for it,
  // byte for byte (plain ASCII in a UTF-8 input, no character cut before it): it is then
  // taken as it stands, where it was read, as though decode() had copied it.
  bool take_as_is(std::string_view raw);

  // Known once the first bytes have been seen (Utf8 when there is no byte-order mark).
  [[nodiscard]] Encoding encoding() const noexcept { return encoding_; }
  // The offset, counted over all the output so far, of the first character read as
  // Windows-1252; nothing while there is none.
  [[nodiscard]] std::optional<std::uint64_t> first_foreign() const noexcept {
    return first_foreign_;
  }

 private:
  void decode_utf8(std::string_view raw, bool last, std::string& out);
  void decode_utf16(std::string_view raw, bool last, std::string& out);
  void take_foreign_byte(char byte, std::string& out);

  Encoding encoding_ = Encoding::Unknown;
  std::string pending_;           // bytes of a character the last input cut, or of the start
  std::uint64_t given_ = 0;       // bytes of output before this call's
  std::size_t output_start_ = 0;  // where this call's output begins in its string
  std::optional<std::uint64_t> first_foreign_;
  // iconv's descriptors: UTF-8 checked as UTF-8 and a byte of Windows-1252, opened at
  // the start; UTF-16 once the byte-order mark has named it.
  iconv_t utf8_;
  iconv_t windows_1252_;
  iconv_t utf16_;
};

}  // namespace varn
