// A sheet sent to a queue of the print service prints page-true: each of its 66-line
// pages on a page of paper, starting with the sheet page's heading, no line wrapped,
// on A4 and on Letter alike. Checked by rendering every sheet job the private
// service's printer received through the service's own text filter (texttopdf),
// with the options the job came with, and reading the PDF back. The queue's saved
// options win over the program's fitting ones, the user's --print-option over both.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_output.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/print_service.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;

constexpr const char* text_filter = "/usr/lib/cups/filter/texttopdf";

// A printer description with the two papers, for the text filter: their sizes and
// margins as a common office printer has them.
const std::string two_paper_ppd =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"VARNTEST.PPD\"\n"
    "*Manufacturer: \"varn\"\n*Product: \"(varn sheet printer)\"\n"
    "*ModelName: \"varn sheet printer\"\n*ShortNickName: \"varn sheet printer\"\n"
    "*NickName: \"varn sheet printer\"\n"
    "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: Letter\n"
    "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    "*DefaultImageableArea: Letter\n*ImageableArea Letter/US Letter: \"18 36 594 756\"\n"
    "*ImageableArea A4/A4: \"18 36 577 806\"\n*DefaultPaperDimension: Letter\n"
    "*PaperDimension Letter/US Letter: \"612 792\"\n*PaperDimension A4/A4: \"595 842\"\n";

// The words of a line, one blank apart: the text filter lays out columns, and the PDF's
// text comes back with its blanks counted again.
std::string words_of(const std::string& line) {
  std::istringstream in(line);
  std::string words;
  for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
  return words;
}

// The lines that hold words, as words.
std::vector<std::string> worded_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string words = words_of(line);
    if (!words.empty()) lines.push_back(std::move(words));
  }
  return lines;
}

// The sheet as the device form has it (LF line ends), in its pages of 66 lines.
std::vector<std::string> sheet_pages(const std::string& sheet) {
  std::vector<std::string> pages(1);
  int lines = 0;
  for (const char c : sheet) {
    if (lines == 66) {
      pages.emplace_back();
      lines = 0;
    }
    pages.back() += c;
    if (c == '\n') ++lines;
  }
  return pages;
}

std::map<std::string, std::string> options_of(const std::string& options) {
  std::map<std::string, std::string> named;
  std::istringstream in(options);
  for (std::string option; in >> option;) {
    const std::size_t equals = option.find('=');
    if (equals != std::string::npos) named[option.substr(0, equals)] = option.substr(equals + 1);
  }
  return named;
}

class PagedPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.ok()) << "the print service must start";
    ASSERT_TRUE(fs::exists(text_filter)) << "the tests need cups-filters' texttopdf";
    ASSERT_FALSE(output_of("command -v pdfinfo pdftotext").empty())
        << "the tests need poppler-utils";
    ASSERT_TRUE(service.add_queue("desk"));
    std::ofstream(scratch.path() / "sheet.ppd") << two_paper_ppd;
    std::string plan = "tx_mhz,name\n";
    for (int i = 0; i < 75; ++i)
      plan += std::to_string(146000 + 25 * i) + "e-3,Fireground " + std::to_string(i + 1) + "\n";
    plan_file = scratch.path() / "radio.csv";
    std::ofstream(plan_file, std::ios::binary) << plan;
  }

  // The subcommand with --print to the queue, and the bytes the same gives a file.
  ProgramEnd print(std::vector<std::string> args, const Environment& more = {}) const {
    args.emplace_back("--print");
    return run_program(args, {.env = service.program_environment("cups:desk", more)});
  }
  std::string device_form(std::vector<std::string> args) const {
    const fs::path file = scratch.path() / "device-form";
    fs::remove(file);
    args.emplace_back("--print");
    EXPECT_LE(run_program(args, {.env = {{"VARN_PRINTER", file.string()}}}).status, 1);
    return read_text_file(file);
  }
  // The job rendered by the text filter on the paper, as the service would do it.
  fs::path render(const ReceivedJob& job, const std::string& paper) const {
    const fs::path text = scratch.path() / "job.txt";
    fs::path pdf = scratch.path() / ("job-" + paper + ".pdf");
    std::ofstream(text, std::ios::binary) << job.bytes;
    const std::string command = "PPD='" + (scratch.path() / "sheet.ppd").string() + "' " +
                                text_filter + " " + std::to_string(job.id) + " user title 1 '" +
                                job.options + " PageSize=" + paper + "' '" + text.string() +
                                "' > '" + pdf.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return pdf;
  }

  PrintService service;
  ScratchDir scratch{"varn-paged-printing"};
  fs::path plan_file;
};

// Every kind of sheet: the plan's (three pages), chart's and check's bench sheets.
TEST_F(PagedPrinting, EachSheetPagePrintsOnAPageOfItsOwnOnA4AndLetter) {
  const std::vector<std::vector<std::string>> sheets = {
      {"plan", plan_file.string(), "--format", "sheet", "-o", (scratch.path() / "out").string()},
      {"chart", "146.52", "--if", "21.4"},
      {"check", "446", "--tx", "N9"},
  };
  for (const std::vector<std::string>& args : sheets) {
    const std::string sheet = device_form(args);
    ASSERT_NE(sheet, "") << args[0];
    const ProgramEnd end = print(args);
    EXPECT_EQ(end.err, "") << args[0];
    ASSERT_TRUE(eventually([&] { return !service.received("desk").empty(); })) << args[0];
    const std::vector<ReceivedJob> jobs = service.received("desk");
    const ReceivedJob& job = jobs.back();
    const std::vector<std::string> pages = sheet_pages(sheet);
    if (args[0] == "plan") {
      EXPECT_EQ(pages.size(), 3U) << "the plan's sheet has three pages";
    }
    for (const std::string paper : {"A4", "Letter"}) {
      const fs::path pdf = render(job, paper);
      const PdfInfo info = pdf_info(pdf);
      ASSERT_EQ(info.pages, static_cast<int>(pages.size())) << args[0] << " on " << paper;
      EXPECT_NE(info.size.find(paper == "A4" ? "(A4)" : "(letter)"), std::string::npos)
          << info.size;
      for (int page = 1; page <= info.pages; ++page) {
        // Line for line the sheet page, its heading first: none wrapped, none pushed
        // onto the next page.
        EXPECT_EQ(worded_lines(page_text(pdf, page)),
                  worded_lines(pages[static_cast<std::size_t>(page - 1)]))
            << args[0] << " on " << paper << ", page " << page;
      }
    }
    fs::remove(service.dir() / "paper-desk.jobs");
  }
}

// The fitting options give way to the queue's own saved ones (lpoptions, here in the
// private service's client configuration folder); the user's --print-option to none.
TEST_F(PagedPrinting, TheQueuesSavedOptionsWinOverTheFitAndTheUsersOverBoth) {
  std::ofstream(service.client_config() / "lpoptions") << "Dest desk cpi=10 lpi=6\n";
  const ProgramEnd end = print({"plan", plan_file.string(), "-o", (scratch.path() / "out").string(),
                                "--print-option", "lpi=8", "--print-option", "sides=one-sided"});
  EXPECT_EQ(end.err, "");
  EXPECT_EQ(end.status, 0);
  ASSERT_TRUE(eventually([&] { return service.received("desk").size() == 1; }));
  const std::map<std::string, std::string> options =
      options_of(service.received("desk")[0].options);
  EXPECT_EQ(options.at("cpi"), "10") << "saved, over the fit's 12";
  EXPECT_EQ(options.at("lpi"), "8") << "the user's, over the saved 6 and the fit's 7";
  EXPECT_EQ(options.at("sides"), "one-sided");
  for (const char* margin : {"page-left", "page-right", "page-top", "page-bottom"})
    EXPECT_EQ(options.at(margin), "36") << margin << ": the fit's, where nothing else says";
}

// The dialogue's report is not a sheet: its job gets no fitting options and no form
// feed; a file printer gets the sheet without form feeds, as continuous paper.
TEST_F(PagedPrinting, OnlySheetsAreFittedAndOnlyThePrintServiceGetsFormFeeds) {
  const ProgramEnd end = run_program({}, {.in = Input::bytes("450.0125\n460.0125\np0\n"),
                                          .env = service.program_environment("cups:desk")});
  EXPECT_EQ(end.err, "");
  ASSERT_TRUE(eventually([&] { return service.received("desk").size() == 1; }));
  const ReceivedJob report = service.received("desk")[0];
  EXPECT_EQ(options_of(report.options).count("cpi"), 0U) << report.options;
  EXPECT_EQ(report.bytes.find('\f'), std::string::npos);
  const std::string sheet =
      device_form({"plan", plan_file.string(), "-o", (scratch.path() / "out").string()});
  EXPECT_EQ(sheet.find('\f'), std::string::npos) << "continuous paper";
}

}  // namespace
}  // namespace varn
