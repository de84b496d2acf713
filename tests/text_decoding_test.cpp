#include "app/formats/text_decoding.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varn {
namespace {

struct Decoded {
  std::string text;
  TextDecoder::Encoding encoding;
  std::optional<std::uint64_t> first_foreign;
};

// The input handed over in pieces of `piece` bytes, as blocks of a file come.
Decoded decode(const std::string& raw, std::size_t piece) {
  TextDecoder decoder;
  Decoded out;
  for (std::size_t at = 0; at < raw.size() || at == 0; at += piece) {
    const std::string_view part = std::string_view(raw).substr(at, piece);
    decoder.decode(part, at + piece >= raw.size(), out.text);
    if (raw.empty()) break;
  }
  out.encoding = decoder.encoding();
  out.first_foreign = decoder.first_foreign();
  return out;
}

TEST(TextDecoding, EveryFileComesOutAsUtf8) {
  using Encoding = TextDecoder::Encoding;
  struct Case {
    const char* what;
    std::string raw;
    std::string text;
    Encoding encoding;
    std::optional<std::uint64_t> first_foreign;
  };
  const Case cases[] = {
      {"ASCII",
       "Name,Frequency\r\n1,146.52\r\n",
       "Name,Frequency\r\n1,146.52\r\n",
       Encoding::Utf8,
       {}},
      {"UTF-8 as it is",
       "Caf\xC3\xA9,\xE2\x82\xAC",
       "Caf\xC3\xA9,\xE2\x82\xAC",
       Encoding::Utf8,
       {}},
      {"UTF-8 mark dropped", "\xEF\xBB\xBFLocation", "Location", Encoding::Utf8, {}},
      {"Latin-1", "1,Caf\xE9\r\n2,Gr\xFC\xDF", "1,Caf\xC3\xA9\r\n2,Gr\xC3\xBC\xC3\x9F",
       Encoding::Utf8, 5},
      // Windows-1252's own letters at 0x80 to 0x9F; 0x81 is none of them.
      {"Windows-1252", "\x80 \x93x\x94 \x81", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xEF\xBF\xBD",
       Encoding::Utf8, 0},
      {"valid UTF-8 beside a foreign byte", "\xC3\xA9\xE9", "\xC3\xA9\xC3\xA9", Encoding::Utf8, 2},
      {"an overlong form and a surrogate are no UTF-8", "\xC0\xAF\xED\xA0\x80",
       "\xC3\x80\xC2\xAF\xC3\xAD\xC2\xA0\xE2\x82\xAC", Encoding::Utf8, 0},
      {"a character cut by the end", "ok\xE2\x82", "ok\xC3\xA2\xE2\x80\x9A", Encoding::Utf8, 2},
      {"UTF-16 little endian",
       std::string("\xFF\xFE"
                   "N\0a\0m\0\xE9\0\r\0\n\0",
                   14),
       "Nam\xC3\xA9\r\n",
       Encoding::Utf16Le,
       {}},
      {"UTF-16 big endian, a pair",
       std::string("\xFE\xFF\0A\xD8\x3D\xDE\x00", 8),
       "A\xF0\x9F\x98\x80",
       Encoding::Utf16Be,
       {}},
      {"UTF-16 with a lone surrogate",
       std::string("\xFF\xFE"
                   "A\0\x00\xDC"
                   "B\0",
                   8),
       "A\xEF\xBF\xBD"
       "B",
       Encoding::Utf16Le,
       {}},
      {"empty", "", "", Encoding::Utf8, {}},
  };
  for (const Case& c : cases) {
    // Whole, and a byte at a time: every cut inside a character or a mark.
    for (const std::size_t piece : {c.raw.size() + 1, std::size_t{1}, std::size_t{2}}) {
      const Decoded got = decode(c.raw, piece);
      EXPECT_EQ(got.text, c.text) << c.what << ", pieces of " << piece;
      EXPECT_EQ(got.encoding, c.encoding) << c.what;
      EXPECT_EQ(got.first_foreign, c.first_foreign) << c.what << ", pieces of " << piece;
    }
  }
}

// A foreign byte at each place of a plain text of 70 bytes, whatever part of the ASCII
// test's steps of 32 and 8 bytes holds it, and a text of plain ASCII: the byte is found
// where it stands, the plain text passes as it is.
TEST(TextDecoding, AForeignByteIsFoundAtEveryPlace) {
  const std::string plain(70, 'a');
  EXPECT_EQ(decode(plain, plain.size()).text, plain);
  EXPECT_FALSE(decode(plain, plain.size()).first_foreign.has_value());
  for (std::size_t at = 0; at < plain.size(); ++at) {
    std::string raw = plain;
    raw[at] = '\xE9';
    const Decoded got = decode(raw, raw.size());
    EXPECT_EQ(got.text, plain.substr(0, at) + "\xC3\xA9" + plain.substr(at + 1)) << at;
    EXPECT_EQ(got.first_foreign, at) << at;
  }
}

}  // namespace
}  // namespace varn
