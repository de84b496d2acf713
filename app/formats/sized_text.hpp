#pragma once
// A piece of text whose parts are known before it is written: the text grows by the
// piece's length once (blanks until written over) and the parts are copied in, where an
// append of each would check the text's room and set its length.
// Example: char* to = grow_text(out, 5); to = put_text(to, "N9"); *to++ = ','; ...

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace varn {

// Room for `size` more bytes at the end of `out`, blanks until written over.
inline char* grow_text(std::string& out, std::size_t size) {
  const std::size_t at = out.size();
  out.resize(at + size, ' ');
  return out.data() + at;
}

// The piece at `to`; the answer is where the next one goes.
inline char* put_text(char* to, std::string_view piece) {
  std::memcpy(to, piece.data(), piece.size());
  return to + piece.size();
}

}  // namespace varn
