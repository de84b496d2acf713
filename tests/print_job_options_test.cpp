/*
 * Checks how print_job_options merges three sources of print options and how print_job_name turns
 * a title into a job name. Both tests walk a table of cases, and the case's name is shown when a
 * comparison fails. Options are compared as ordered lists, so the expected lists fix the order as
 * well as the values: fitting options first, then the queue's saved ones, then the user's.
 */
#include "console/printer/print_job_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varn {
namespace {

std::vector<PrintOption> fit_options() {
  std::vector<PrintOption> options;
  for (const FitOption& fit : sheet_fit_options)
    options.push_back({std::string(fit.name), std::string(fit.value)});
  return options;
}

TEST(PrintJobOptions, TheUsersWinThenTheQueuesThenTheSheetsFit) {
  struct Case {
    const char* name;
    bool paged;
    DocumentFormat format;
    // Two lists: saved name and value pairs, then bare names that only hold back the fitting
    // option of that name. With "lpi" in the second list, lpi is left out of the result and
    // nothing takes its place.
    QueueOptions queue;
    std::vector<PrintOption> users;
    std::vector<PrintOption> expected;
  };
  // These lists rely on cpi being the first entry of sheet_fit_options and lpi the second;
  // reordering that table breaks the expectations below.
  std::vector<PrintOption> fit_but_cpi = fit_options();
  fit_but_cpi.erase(fit_but_cpi.begin());
  std::vector<PrintOption> fit_but_lpi_then_saved = fit_options();
  fit_but_lpi_then_saved.erase(fit_but_lpi_then_saved.begin() + 1);
  fit_but_lpi_then_saved.push_back({"media", "A4"});
  const Case cases[] = {
      {"a report that is not paged gets no fitting", false, DocumentFormat::Text, {}, {}, {}},
      {"a sheet gets the fitting options", true, DocumentFormat::Text, {}, {}, fit_options()},
      {"a PDF is laid out already", true, DocumentFormat::Pdf, {}, {}, {}},
      {"a saved option stands against the fitting one",
       true,
       DocumentFormat::Text,
       {{{"cpi", "10"}}, {}},
       {},
       [&] {
         std::vector<PrintOption> expected = fit_but_cpi;
         expected.push_back({"cpi", "10"});
         return expected;
       }()},
      {"the queue's own default stands against the fitting one",
       true,
       DocumentFormat::Text,
       {{{"media", "A4"}}, {"lpi"}},
       {},
       fit_but_lpi_then_saved},
      {"the user's option wins over the fitting one and over the saved one",
       true,
       DocumentFormat::Text,
       {{{"cpi", "10"}}, {"cpi"}},
       {{"cpi", "15"}, {"sides", "two-sided-long-edge"}},
       [&] {
         std::vector<PrintOption> expected = fit_but_cpi;
         expected.push_back({"cpi", "15"});
         expected.push_back({"sides", "two-sided-long-edge"});
         return expected;
       }()},
      {"the user's last value of a name wins",
       false,
       DocumentFormat::Text,
       {{{"copies", "2"}}, {}},
       {{"copies", "3"}, {"copies", "4"}},
       {{"copies", "4"}}},
  };
  for (const Case& c : cases) {
    PrintJobSettings settings;
    settings.paged = c.paged;
    settings.format = c.format;
    settings.options = c.users;
    EXPECT_EQ(print_job_options(settings, c.queue), c.expected) << c.name;
  }
}

TEST(PrintJobName, IsTheTitleAsTheServiceTakesAName) {
  struct Case {
    const char* name;
    std::string title;
    std::string expected;
  };
  const std::string long_ascii(300, 'x');
  std::string long_utf8 = std::string(254, 'x') + "\xc3\xa9";  // e acute across byte 255
  // A well-formed C1 control of two bytes becomes one ?, but bytes that are not UTF-8 give one ?
  // each, so the overlong pair gives two. In the last case 254 + 2 bytes make 256; a cut at 255
  // would split the character, so 254 remain.
  const Case cases[] = {
      {"a plain title", "varn plan radio.csv", "varn plan radio.csv"},
      {"UTF-8 stays", "varn plan \xc3\xa9t\xc3\xa9.csv", "varn plan \xc3\xa9t\xc3\xa9.csv"},
      {"control characters show as ?", "varn plan a\tb\x1b]2;x\x07\x7f.csv",
       "varn plan a?b?]2;x??.csv"},
      {"a C1 control is a control too",
       "a\xc2\x9b"
       "b",
       "a?b"},
      {"a byte that is not UTF-8 shows as ?", "varn plan caf\xe9.csv", "varn plan caf?.csv"},
      {"an overlong form is not UTF-8", "\xc0\xaf", "??"},
      {"a cut character is not UTF-8", "ab\xe2\x82", "ab??"},
      {"cut to 255 bytes", long_ascii, std::string(255, 'x')},
      {"never inside a character", long_utf8, std::string(254, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(print_job_name(c.title), c.expected) << c.name;
}

}  // namespace
}  // namespace varn
