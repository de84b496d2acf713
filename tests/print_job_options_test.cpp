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
    QueueOptions queue;
    std::vector<PrintOption> users;
    std::vector<PrintOption> expected;
  };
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

}  // namespace
}  // namespace varn
