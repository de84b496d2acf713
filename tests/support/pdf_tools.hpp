#pragma once
// PDF read back with poppler's tools (poppler-utils): its page count and size
// (pdfinfo) and a page's text laid out as on the page (pdftotext -layout).

#include <stdio.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace varn {

// What a command line prints on its standard output.
inline std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// "Pages:" and "Page size:" of pdfinfo.
struct PdfInfo {
  int pages = 0;
  std::string size;  // "595.276 x 841.89 pts (A4)"
};

inline PdfInfo pdf_info(const std::filesystem::path& file) {
  PdfInfo info;
  std::istringstream lines(output_of("pdfinfo '" + file.string() + "'"));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::size_t value_at = line.find_first_not_of(' ', colon + 1);
    const std::string value = value_at == std::string::npos ? "" : line.substr(value_at);
    if (line.starts_with("Pages:")) info.pages = std::stoi(value);
    if (line.starts_with("Page size:")) info.size = value;
  }
  return info;
}

inline std::string page_text(const std::filesystem::path& file, int page) {
  const std::string p = std::to_string(page);
  return output_of("pdftotext -layout -f " + p + " -l " + p + " '" + file.string() + "' -");
}

}  // namespace varn
