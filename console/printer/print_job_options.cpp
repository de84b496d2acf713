#include "console/printer/print_job_options.hpp"

#include <algorithm>
#include <string_view>

namespace varn {

namespace {

// Sets the option, replacing the value of one of the same name.
void put(std::vector<PrintOption>& options, std::string_view name, std::string_view value) {
  const auto same = std::find_if(options.begin(), options.end(),
                                 [&](const PrintOption& option) { return option.name == name; });
  if (same != options.end()) {
    same->value = value;
  } else {
    options.push_back({std::string(name), std::string(value)});
  }
}

bool names(const std::vector<PrintOption>& options, std::string_view name) {
  return std::any_of(options.begin(), options.end(),
                     [&](const PrintOption& option) { return option.name == name; });
}

}  // namespace

std::vector<PrintOption> print_job_options(const PrintJobSettings& settings,
                                           const QueueOptions& queue) {
  std::vector<PrintOption> options;
  if (settings.paged && settings.format == DocumentFormat::Text) {
    for (const FitOption& fit : sheet_fit_options) {
      const bool queue_sets_it =
          names(queue.saved, fit.name) || std::find(queue.defaulted.begin(), queue.defaulted.end(),
                                                    fit.name) != queue.defaulted.end();
      if (!queue_sets_it) put(options, fit.name, fit.value);
    }
  }
  for (const PrintOption& option : queue.saved) put(options, option.name, option.value);
  for (const PrintOption& option : settings.options) put(options, option.name, option.value);
  return options;
}

}  // namespace varn
