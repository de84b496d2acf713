#pragma once
// PDF read back with poppler's tools (poppler-utils): its page count and size
// (pdfinfo), a page's text laid out as on the page (pdftotext -layout), its words
// where they stand (pdftotext -bbox) and the page drawn in grey (pdftoppm -gray).

#include <stdio.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// A word of a page and its box, in points from the page's top left.
struct PdfWord {
  std::string text;
  double x_min = 0;
  double y_min = 0;
  double x_max = 0;
  double y_max = 0;
  [[nodiscard]] double x_centre() const { return (x_min + x_max) / 2; }
};

inline std::vector<PdfWord> page_words(const std::filesystem::path& file, int page) {
  const std::string p = std::to_string(page);
  std::istringstream lines(
      output_of("pdftotext -bbox -f " + p + " -l " + p + " '" + file.string() + "' -"));
  const auto value = [](const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key + "=\"");
    return at == std::string::npos ? 0.0 : std::strtod(line.c_str() + at + key.size() + 2, nullptr);
  };
  std::vector<PdfWord> words;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find("<word ");
    if (open == std::string::npos) continue;
    const std::size_t text_at = line.find('>', open) + 1;
    std::string text = line.substr(text_at, line.find("</word>") - text_at);
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
          std::pair{"&apos;", "'"}, std::pair{"&amp;", "&"}}) {
      for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
        text.replace(at, std::string(entity).size(), character);
    }
    words.push_back(
        {text, value(line, "xMin"), value(line, "yMin"), value(line, "xMax"), value(line, "yMax")});
  }
  return words;
}

// A page drawn in grey levels (0 black, 255 white), `dpi` pixels an inch; empty when
// the drawing failed. `stem` names the image file pdftoppm writes (STEM.pgm).
struct GreyPage {
  int dpi = 0;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  // The grey at a point of the page.
  [[nodiscard]] unsigned char at(double x_pt, double y_pt) const {
    const auto x = static_cast<std::size_t>(x_pt * dpi / 72);
    const auto y = static_cast<std::size_t>(y_pt * dpi / 72);
    return pixels[y * static_cast<std::size_t>(width) + x];
  }
};

inline GreyPage grey_page(const std::filesystem::path& file, int page, int dpi,
                          const std::filesystem::path& stem) {
  const std::string p = std::to_string(page);
  GreyPage out;
  if (std::system(("pdftoppm -r " + std::to_string(dpi) + " -gray -singlefile -f " + p + " -l " +
                   p + " '" + file.string() + "' '" + stem.string() + "'")
                      .c_str()) != 0) {
    return out;
  }
  std::ifstream image(stem.string() + ".pgm", std::ios::binary);
  std::string magic;
  int max = 0;
  image >> magic >> out.width >> out.height >> max;
  image.get();
  if (magic != "P5") return {};
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  image.read(reinterpret_cast<char*>(out.pixels.data()),
             static_cast<std::streamsize>(out.pixels.size()));
  out.dpi = dpi;
  return out;
}

}  // namespace varn
