// The sheets as PDF through the built program, read back with poppler's tools: the
// pages and their size on both papers, every channel's name and frequency as text on
// its page, the pads of a rendered page against the links the chart opens, and the
// PDF kept from a terminal.

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/paper/pdf_formats.hpp"
#include "calc/channel/channel.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/pseudo_terminal.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

class PdfSheetRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (output_of("command -v pdfinfo pdftotext pdftoppm").empty()) {
      GTEST_SKIP() << "poppler-utils is not installed (scripts/install_packages.sh)";
    }
    dir_ = scratch_.path();
  }
  ScratchDir scratch_;
  fs::path dir_;
};

// 36 channels of one setting: 19 channels fill an A4 page, 18 a Letter page; the
// summary's 8 lines still fit under the last 17 on A4 but not under 18 on Letter.
TEST_F(PdfSheetRun, PlanPagesOnBothPapersEachChannelOnItsPage) {
  std::string plan = "tx_mhz,if_mhz,name\n";
  std::vector<std::string> mhz;
  for (int i = 0; i < 36; ++i) {
    mhz.push_back(std::to_string(146000 + 25 * i).insert(3, "."));
    while (mhz.back().back() == '0') mhz.back().pop_back();
    if (mhz.back().back() == '.') mhz.back().pop_back();
    plan += mhz.back() + ",21.4,Fireground " + std::to_string(i + 1) + "\n";
  }
  const fs::path plan_file = dir_ / "radio.csv";
  std::ofstream(plan_file) << plan;
  const struct {
    const char* paper;
    int pages;
    int channels_a_page;
    const char* size;
  } papers[] = {{"a4", 2, 19, "595.276 x 841.89 pts (A4)"},
                {"letter", 3, 18, "612 x 792 pts (letter)"}};
  for (const auto& paper : papers) {
    const fs::path pdf = dir_ / (std::string(paper.paper) + ".pdf");
    const ProgramEnd run = run_program({"plan", plan_file.string(), "--format", "pdf", "--paper",
                                        paper.paper, "-o", pdf.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const PdfInfo info = pdf_info(pdf);
    EXPECT_EQ(info.pages, paper.pages) << paper.paper;
    EXPECT_EQ(info.size, paper.size);
    for (int page = 1; page <= info.pages; ++page) {
      const std::string text = page_text(pdf, page);
      EXPECT_TRUE(text.starts_with("VARN CHANNEL PLAN radio.csv")) << text;
      EXPECT_NE(text.find("page " + std::to_string(page) + " of " + std::to_string(paper.pages)),
                std::string::npos)
          << paper.paper << " page " << page;
      EXPECT_NE(text.find(plan_file.string()), std::string::npos);
      EXPECT_NE(text.find("2024-05-01"), std::string::npos);
      EXPECT_NE(text.find("mode Step5k, IF 21.4 MHz, step 5 kHz"), std::string::npos);
    }
    for (int i = 0; i < 36; ++i) {
      const int page = i / paper.channels_a_page + 1;
      const std::string text = page_text(pdf, page);
      const std::string name = "Fireground " + std::to_string(i + 1) + " ";
      const std::size_t at = text.find(name);
      ASSERT_NE(at, std::string::npos) << name << "on page " << page << " of " << paper.paper;
      // The transmit frequency on the channel's own line, a word of its own.
      std::istringstream line(text.substr(at, text.find('\n', at) - at));
      std::vector<std::string> words;
      for (std::string word; line >> word;) words.push_back(word);
      EXPECT_NE(std::find(words.begin(), words.end(), mhz[static_cast<std::size_t>(i)]),
                words.end())
          << name;
    }
    EXPECT_NE(page_text(pdf, paper.pages).find("SUMMARY: 36 channels charted"), std::string::npos);
  }
  // PAPERSIZE gives the paper when --paper does not; a size it does not know is A4.
  for (const auto& [variable, size] : {std::pair{"letter", "612 x 792 pts (letter)"},
                                       std::pair{"Letter", "612 x 792 pts (letter)"},
                                       std::pair{"legal", "595.276 x 841.89 pts (A4)"}}) {
    const fs::path pdf = dir_ / "env.pdf";
    ASSERT_EQ(run_program({"chart", "146.52", "--format", "pdf", "-o", pdf.string()},
                          {.env = {{"PAPERSIZE", variable}}})
                  .status,
              0);
    EXPECT_EQ(pdf_info(pdf).size, size) << variable;
  }
}

// A rendered bench sheet: at each pad's centre the page is dark exactly where the
// chart opens the link (a filled pad) and light where it stays closed (a ring).
TEST_F(PdfSheetRun, RenderedPadsAreFilledWhereTheLinksAreOpen) {
  const std::vector<std::string> channel{"chart", "148.0125", "152.5", "--if", "21.4"};
  std::vector<std::string> json_args = channel;
  json_args.insert(json_args.end(), {"--format", "json"});
  const json chart = json::parse(run_program(json_args).out);
  const fs::path pdf = dir_ / "chart.pdf";
  std::vector<std::string> pdf_args = channel;
  pdf_args.insert(pdf_args.end(), {"--format", "pdf", "--paper", "a4", "-o", pdf.string()});
  ASSERT_EQ(run_program(pdf_args).status, 0);
  // 144 pixels an inch: two pixels a point, in grey levels.
  const GreyPage page = grey_page(pdf, 1, 144, dir_ / "page");
  ASSERT_FALSE(page.pixels.empty());

  ChannelRequest request;
  request.typed = PassInputs{148.0125, 152.5, 21.4, 0};
  request.if_given = true;
  const std::vector<std::vector<PadPlace>> rows = chart_pdf_pads(make_channel(request), a4_paper);
  ASSERT_EQ(rows.size(), 2U);
  const char* sides[] = {"transmit", "receive"};
  for (std::size_t r = 0; r < 2; ++r) {
    const json& open = chart[sides[r]]["open"];
    ASSERT_EQ(rows[r].size(), 16U);
    for (std::size_t i = 0; i < 16; ++i) {
      const std::string name = i < 10 ? "N" + std::to_string(9 - i) : "A" + std::to_string(15 - i);
      const bool expected = std::find(open.begin(), open.end(), name) != open.end();
      const unsigned char grey = page.at(rows[r][i].x_pt, rows[r][i].y_pt);
      EXPECT_EQ(grey < 128, expected) << sides[r] << " " << name << ": grey " << int(grey);
    }
  }
  // The channel's frequencies and links stand on the page as text.
  const std::string text = page_text(pdf, 1);
  EXPECT_NE(text.find("VARN BENCH SHEET 148.0125/152.5 MHz"), std::string::npos) << text;
  EXPECT_NE(text.find("open on transmit   N9 N7 N6 N5 N2 A1"), std::string::npos) << text;
  EXPECT_NE(text.find("off-raster, transmit"), std::string::npos) << text;
}

// check's PDF: the board as it is and the letters to open and close, as text too.
TEST_F(PdfSheetRun, CheckPdfSaysWhatToChange) {
  const fs::path pdf = dir_ / "check.pdf";
  const ProgramEnd run =
      run_program({"check", "450.0125", "460.0125", "--tx", "N9,N5,N4,N1,A5,A0", "--rx",
                   "N9,N5,N3,A4", "--format", "pdf", "--paper", "letter", "-o", pdf.string()});
  EXPECT_EQ(run.status, 1);  // the receive side differs
  EXPECT_EQ(pdf_info(pdf).pages, 1);
  const std::string text = page_text(pdf, 1);
  EXPECT_NE(text.find("VARN BOARD CHECK 450.0125/460.0125 MHz"), std::string::npos) << text;
  EXPECT_NE(text.find("receive   open N2 A0, close N3"), std::string::npos) << text;
  EXPECT_NE(text.find("gives 463.2 MHz"), std::string::npos) << text;
}

// A PDF is kept from a terminal, and --paper takes only the sizes it knows.
TEST_F(PdfSheetRun, NoPdfToATerminalAndOnlyKnownPapers) {
  Pty terminal;
  ASSERT_TRUE(terminal.ok());
  const char* tty = ttyname(terminal.slave());
  ASSERT_NE(tty, nullptr);
  const fs::path plan = dir_ / "p.csv";
  std::ofstream(plan) << "tx_mhz\n146.52\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"chart", "146.52", "--format", "pdf"},
        std::vector<std::string>{"check", "146.52", "--tx", "N9", "--format", "pdf"},
        std::vector<std::string>{"plan", plan.string(), "--format", "pdf"}}) {
    const ProgramEnd run = run_program(args, {.out = Output::path(tty)});
    EXPECT_EQ(run.status, 2) << args.front();
    EXPECT_NE(run.err.find("a PDF is not written to a terminal"), std::string::npos) << run.err;
    EXPECT_EQ(terminal.drain(), "") << args.front();
  }
  const ProgramEnd bad = run_program({"chart", "146.52", "--format", "pdf", "--paper", "a5"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("invalid argument 'a5' for '--paper' (a4 or letter)"), std::string::npos)
      << bad.err;
  // To a pipe or a file it is written, starting as a PDF does.
  EXPECT_TRUE(run_program({"chart", "146.52", "--format", "pdf"}).out.starts_with("%PDF-"));
}

}  // namespace
}  // namespace varn
