// Fuzz target: a channel plan read from any bytes, as a file given to `varn plan`,
// and written in every format.
// - Reading and working out never fails: no exception leaves the run (a number the
//   arithmetic cannot hold must be a bad row, not an "Overflow" that ends the run).
// - Every problem names a line of the input, counted from 1, and says something.
// - With no problem: the JSON parses, has a channel per charted row and the summary's
//   count; every line of the text and of the sheet fits 80 columns (counted in UTF-8
//   characters), and the sheet is whole pages of 66 lines.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/formats/plan_formats.hpp"
#include "app/formats/plan_input.hpp"
#include "calc/plan/channel_plan.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace varn {
namespace {

using fuzz::require;

std::size_t characters(std::string_view line) {
  std::size_t count = 0;
  for (const char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

void check_lines(std::string_view text, std::string_view what, std::string_view input,
                 std::size_t& lines) {
  lines = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    require(end != std::string_view::npos, "every line ends with a line feed", input);
    require(characters(text.substr(pos, end - pos)) <= 80, what, input);
    pos = end + 1;
    ++lines;
  }
}

// The lines of the input as the reader counts them: CR, LF and CR LF each end one.
std::size_t line_count(std::string_view input) {
  std::size_t lines = 1;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '\n' || (input[i] == '\r' && (i + 1 == input.size() || input[i + 1] != '\n')))
      ++lines;
  }
  return lines;
}

// The input as a file of its own for each pass.
std::FILE* memory_file(std::string& bytes) {
  return bytes.empty() ? std::fopen("/dev/null", "r") : fmemopen(bytes.data(), bytes.size(), "r");
}

}  // namespace
}  // namespace varn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varn;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string bytes(input);

  PlanSettings settings;
  settings.tx_band = FrequencyBand{136, 174};
  std::vector<PlanProblem> problems;
  const ProblemReport report = [&](const PlanProblem& problem) { problems.push_back(problem); };
  std::FILE* file = memory_file(bytes);
  if (file == nullptr) return 0;
  PlanCheck check;
  {
    ChannelPlanInput plan(file);
    check = check_channel_plan(plan, settings, {report, {}});
  }
  std::fclose(file);
  require(check.read_error == 0, "a memory file reads without error", input);
  require(check.problems == problems.size(), "every problem is counted", input);
  const std::size_t input_lines = line_count(input);
  for (const PlanProblem& problem : problems) {
    require(problem.line >= 1 && problem.line <= input_lines, "a problem names a line", input);
    require(!problem.text.empty(), "a problem says what is wrong", input);
  }
  if (!problems.empty()) return 0;

  std::string text, csv, json, sheet;
  std::vector<std::unique_ptr<PlanWriter>> writers;
  // No shared setting: each channel's stands on its receive line, the widest lines.
  const PaperHeading paper{"fuzz.csv", "/tmp/fuzz.csv", "2000-01-01"};
  const PlanSetting no_shared_setting;
  writers.push_back(
      make_text_writer(paper, no_shared_setting, [&](std::string_view t) { text += t; }));
  writers.push_back(make_csv_writer([&](std::string_view t) { csv += t; }));
  writers.push_back(make_json_writer([&](std::string_view t) { json += t; }));
  writers.push_back(
      make_sheet_writer(paper, no_shared_setting, [&](std::string_view t) { sheet += t; }));
  std::vector<PlanWriter*> plain;
  for (const auto& writer : writers) plain.push_back(writer.get());
  file = memory_file(bytes);
  if (file == nullptr) return 0;
  ChannelPlanInput plan(file);
  const PlanOutcome outcome = write_channel_plan(plan, settings, check, plain, report);
  std::fclose(file);
  require(outcome.whole(), "a plan that passed the check is written whole", input);

  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  require(!parsed.is_discarded(), "the JSON parses", input);
  require(parsed["channels"].size() == outcome.summary.charted(), "a JSON channel per chart",
          input);
  require(parsed["summary"]["charted"] == outcome.summary.charted(), "the JSON summary's count",
          input);
  std::size_t lines = 0;
  check_lines(text, "a text line fits 80 columns", input, lines);
  check_lines(sheet, "a sheet line fits 80 columns", input, lines);
  require(lines > 0 && lines % 66 == 0, "the sheet is whole pages of 66 lines", input);
  return 0;
}
