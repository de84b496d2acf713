#include "console/printer/print_job_options.hpp"

#include <algorithm>
#include <cstddef>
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

namespace varn {

namespace {

// The length of the UTF-8 character at the start of `text`, or 0 when it is none
// (a stray or missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// IPP's limit for a name.
constexpr std::size_t name_limit = 255;

}  // namespace

std::string print_job_name(std::string_view title) {
  std::string name;
  while (!title.empty()) {
    std::size_t length = utf8_length(title);
    std::string_view character = title.substr(0, length);
    const auto first = static_cast<unsigned char>(title[0]);
    if (length == 0 || first < 0x20 || first == 0x7F ||
        (length == 2 && first == 0xC2 && static_cast<unsigned char>(title[1]) < 0xA0)) {
      // A control character (C0, DEL, C1) or a byte that is not UTF-8.
      character = "?";
      length = length == 0 ? 1 : length;
    }
    if (name.size() + character.size() > name_limit) break;
    name += character;
    title.remove_prefix(length);
  }
  return name;
}

}  // namespace varn
