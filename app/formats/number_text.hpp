#pragma once
// A number as the dialogue's number format writes it, without the sign blank in
// front: "450.0125", "10.69999980926514", "-5", "1D+16".

#include <string>

namespace varn {

[[nodiscard]] std::string number_text(double value);

}  // namespace varn
