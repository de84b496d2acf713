#pragma once
// `varn boards`: every board the search finds, in its order, each as its name and
// where it is, then its description on the line below; a board hidden by one of the
// same name found before it, and one that cannot be used, say so.
//   bcd-diodes  /usr/share/varn/boards/bcd-diodes.json
//       VHF: one counter set in four BCD digits of diodes ...
//   default     built in
//       The dialogue's own three modes: ...

#include <string>
#include <vector>

#include "app/formats/board_catalogue.hpp"

namespace varn {

[[nodiscard]] std::string board_list_text(const std::vector<ListedBoard>& boards);

}  // namespace varn
