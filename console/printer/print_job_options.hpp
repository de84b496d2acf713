#pragma once
// Which options one job of the print service gets, from the weakest to the
// strongest: for a sheet (paged text), the options that fit its page on the paper
// (sheet_fit_options), each only where the queue's own options do not set it; then
// the destination's saved options (lpoptions); then the user's, which always win.

#include <string>
#include <string_view>
#include <vector>

#include "console/printer/print_job_settings.hpp"

namespace varn {

struct QueueOptions {
  // The destination's saved options, as the client configuration gives them.
  std::vector<PrintOption> saved;
  // The options the queue itself has a default for (set with lpadmin -o).
  std::vector<std::string> defaulted;
};

// Each name once, in the order first given, with the value of the strongest source.
[[nodiscard]] std::vector<PrintOption> print_job_options(const PrintJobSettings& settings,
                                                         const QueueOptions& queue);

// The title as the name of a job: control characters and bytes that are not UTF-8
// become "?", and it is cut to the 255 bytes a name may have, at a character's end.
[[nodiscard]] std::string print_job_name(std::string_view title);

}  // namespace varn
