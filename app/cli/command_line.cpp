#include "app/cli/command_line.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cli/long_options.hpp"
#include "app/cli/usage_error.hpp"
#include "app/cli/usage_message.hpp"

#ifndef VARN_VERSION
#error "VARN_VERSION must be defined by the build (the project version)"
#endif

namespace varn {
namespace {

// The help around the table's lines: the usage lines and the summaries come from it.
constexpr std::string_view help_about =
    "Work out the synthesizer links of a two-way radio: the N and A counts for\n"
    "transmit and receive, shown as a chart of the programming links to open.\n"
    "\n"
    "With no option, varn asks for the transmit and receive frequencies in MHz\n"
    "(and, below 200 MHz, the IF and the channel step), shows the chart and, on P,\n"
    "prints it. A transmit frequency of 0 ends the program.\n"
    "\n"
    "Subcommands, for scripts and the bench:\n";
constexpr std::string_view help_options =
    "'varn SUBCOMMAND --help' tells more about each.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Environment:\n"
    "  VARN_PRINTER   where the report is printed: a device or a file (the default\n"
    "                 /dev/lp0), cups:QUEUE for a queue of the print service\n"
    "                 (CUPS), or cups: alone for its default destination\n"
    "\n"
    "Exit status:\n"
    "  0  the dialogue ran, however it ended (a failure report too), or a\n"
    "     subcommand did its work\n"
    "  1  the terminal is too small, standard output or the printer failed, or a\n"
    "     subcommand found what it tells of: a warning with --strict, a board that\n"
    "     differs, a job the print service lost, an arithmetic overflow\n"
    "  2  a usage error, a frequency far beyond the links, or a plan that cannot be\n"
    "     read or has a bad row\n"
    "The subcommands' own statuses are in their help.\n"
    "\n"
    "Full documentation: man varn\n";

// "varn chart TX [RX] [OPTION]...": a subcommand's usage, as its help and the
// program's help begin.
std::string usage_of(const SubcommandEntry& entry) {
  return std::string(program_name) + " " + std::string(entry.name) + " " +
         std::string(entry.synopsis);
}

std::string help_text(std::span<const SubcommandEntry> table) {
  std::string out = "Usage: " + std::string(program_name) + " [OPTION]\n";
  std::size_t name_width = 0;
  for (const SubcommandEntry& entry : table) {
    out += "  or:  " + usage_of(entry) + "\n";
    name_width = std::max(name_width, entry.name.size());
  }
  out += help_about;
  for (const SubcommandEntry& entry : table) {
    out += "  " + std::string(entry.name) + std::string(name_width - entry.name.size() + 2, ' ') +
           std::string(entry.summary) + "\n";
  }
  return out + std::string(help_options);
}

// The project version, handed in by the build.
constexpr std::string_view version = VARN_VERSION;

std::string version_text() {
  return std::string(program_name) + " " + std::string(version) + "\n" +
         "Written by the varn developers.\n";
}

// --help and --version answer the moment they are read, so that the first of them on
// the line is the one that answers, as getopt reads a line.
class Answer : public std::exception {
 public:
  explicit Answer(std::string text) : text_(std::move(text)) {}
  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] const char* what() const noexcept override { return "answer"; }

 private:
  std::string text_;
};

void add_answer_flag(CLI::App& parser, const std::string& name, std::string text) {
  parser.add_flag_callback(name, [text = std::move(text)] { throw Answer(text); })
      ->trigger_on_parse();
}

CommandResult answer(const std::string& text) {
  CommandResult result;
  result.run_dialogue = false;
  result.out = text;
  return result;
}

CommandResult usage_error(const std::string& message) {
  CommandResult result;
  result.run_dialogue = false;
  result.exit_status = usage_error_status;
  result.err = message;
  return result;
}

// A word that no option and no operand took, in getopt's words; after "--" every word
// is an operand.
std::string unrecognised(const std::string& word, bool operand) {
  if (!operand && word.starts_with("--")) return "unrecognized option '" + word + "'";
  if (!operand && word.size() > 1 && word.front() == '-')
    return "invalid option -- '" + word.substr(1, 1) + "'";
  return "extra operand '" + word + "'";
}

// The library's message for what it found wrong, in GNU words where they are known.
std::string translated(const CLI::ParseError& error) {
  std::string what = error.what();
  const std::string name = error.get_name();
  constexpr std::string_view is_required = " is required";
  if (name == "RequiredError" && what.ends_with(is_required)) {
    const std::string operand = what.substr(0, what.size() - is_required.size());
    return operand.starts_with("-") ? "option '" + operand + "' is required"
                                    : "missing operand " + operand;
  }
  if (name == "ArgumentMismatch") {
    const std::string option = what.substr(0, what.find(':'));
    if (what.find("missing") != std::string::npos)
      return "option '" + option + "' requires an argument";
    if (what.find("At Most") != std::string::npos)
      return "option '" + option + "' given more than once";
  }
  return what;
}

// The first word of the line that nothing took, in getopt's words and with the command
// it stands in: the subcommand's from its name on, an operand after "--". The parser
// may hand a subcommand's surplus operand up to the program, so the line decides.
std::optional<std::string> left_over(const std::vector<std::string>& line,
                                     std::vector<std::string> untaken,
                                     std::string_view subcommand) {
  std::erase(untaken, "--");
  std::string_view command;
  bool operands = false;
  for (const std::string& word : line) {
    if (word == "--" && !operands) {
      operands = true;
      continue;
    }
    if (command.empty() && !operands && word == subcommand) {
      command = subcommand;
      continue;
    }
    const auto found = std::find(untaken.begin(), untaken.end(), word);
    if (found == untaken.end()) continue;
    return usage_message(command, unrecognised(word, operands));
  }
  return std::nullopt;
}

// Edits (a letter added, dropped, changed, or two swapped) from one word to the other.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// A first operand that reads as a word is a subcommand mistyped or unknown: named with
// the nearest one when it is a slip away (two edits at most), else with all of them.
std::string unknown_subcommand(const std::string& word, std::span<const SubcommandEntry> table) {
  const SubcommandEntry* nearest = nullptr;
  std::size_t distance = 0;
  std::string names;
  for (const SubcommandEntry& entry : table) {
    const std::size_t d = edit_distance(word, entry.name);
    if (nearest == nullptr || d < distance) {
      nearest = &entry;
      distance = d;
    }
    names += (names.empty() ? "" : ", ") + std::string(entry.name);
  }
  std::string out = "unknown subcommand '" + word + "'";
  if (nearest != nullptr && distance <= 2 && distance < word.size())
    return out + "; did you mean '" + std::string(nearest->name) + "'?";
  return out + " (" + names + ")";
}

bool is_help(const std::string& word) { return word == "--help" || word == "-h"; }

bool starts_with_letter(const std::string& word) {
  return !word.empty() && std::isalpha(static_cast<unsigned char>(word.front())) != 0;
}

// The program itself takes no operand and no option but --help and --version, and
// the parser would take a subcommand's name even after "--": so the words before the
// subcommand are looked at here, in order, as getopt would. Nothing when --help or
// --version comes first (they answer) or when the subcommand is reached.
std::optional<std::string> program_words_refused(const std::vector<std::string>& line,
                                                 std::span<const SubcommandEntry> table) {
  bool operands = false;
  for (const std::string& word : line) {
    if (!operands && (is_help(word) || word == "--version")) return std::nullopt;
    if (!operands && word == "--") {
      operands = true;
      continue;
    }
    if (!operands && word.size() > 1 && word.front() == '-')
      return usage_message("", unrecognised(word, false));
    if (!operands) {
      for (const SubcommandEntry& entry : table)
        if (entry.name == word) return std::nullopt;
      if (starts_with_letter(word)) return usage_message("", unknown_subcommand(word, table));
    }
    return usage_message("", unrecognised(word, true));
  }
  return std::nullopt;
}

}  // namespace

// A subcommand on the parser: its line of the table, its parser and what it added.
struct ParsedSubcommand {
  const SubcommandEntry* entry = nullptr;
  CLI::App* parser = nullptr;
  Subcommand added;
};

CommandResult run_command_line(std::span<const char* const> args,
                               std::span<const SubcommandEntry> table, CommandStreams& streams) {
  std::vector<std::string> words;
  for (const char* raw : args) words.emplace_back(raw == nullptr ? "" : raw);
  if (words.empty()) return CommandResult{};

  CLI::App program("", std::string(program_name));
  program.set_help_flag();
  program.allow_extras();
  add_answer_flag(program, "-h,--help", help_text(table));
  add_answer_flag(program, "--version", version_text());
  std::vector<ParsedSubcommand> subcommands;
  for (const SubcommandEntry& entry : table) {
    CLI::App* parser = program.add_subcommand(std::string(entry.name));
    subcommands.push_back({&entry, parser, entry.add(*parser)});
    parser->set_help_flag();
    parser->allow_extras();
    add_answer_flag(
        *parser, "-h,--help",
        "Usage: " + usage_of(entry) + "\n" + std::string(subcommands.back().added.help));
  }

  std::vector<std::string> line;
  try {
    line = spell_out_long_options(words, program);
    if (const std::optional<std::string> message = program_words_refused(line, table))
      return usage_error(*message);
    std::vector<std::string> last_first(line.rbegin(), line.rend());  // as the library takes them
    program.parse(last_first);
  } catch (const Answer& given) {
    return answer(given.text());
  } catch (const UsageError& error) {
    return usage_error(error.what());
  } catch (const CLI::ParseError& error) {
    std::string_view command;
    for (const ParsedSubcommand& subcommand : subcommands)
      if (subcommand.parser->parsed()) command = subcommand.entry->name;
    return usage_error(usage_message(command, translated(error)));
  }

  const ParsedSubcommand* chosen = nullptr;
  std::vector<std::string> untaken = program.remaining(false);
  for (const ParsedSubcommand& subcommand : subcommands) {
    if (!subcommand.parser->parsed()) continue;
    chosen = &subcommand;
    const std::vector<std::string> own = subcommand.parser->remaining(false);
    untaken.insert(untaken.end(), own.begin(), own.end());
  }
  const std::string_view chosen_name = chosen == nullptr ? "" : chosen->entry->name;
  if (const std::optional<std::string> message = left_over(line, untaken, chosen_name))
    return usage_error(*message);
  if (chosen == nullptr) return CommandResult{};  // "--" alone: the dialogue, as ever
  try {
    return chosen->added.run(streams);
  } catch (const UsageError& error) {
    return usage_error(error.what());
  }
}

namespace {

// What a subcommand writes as it goes, kept for its result.
class GatheredStreams final : public CommandStreams {
 public:
  void out(std::string_view text) override { out_ += text; }
  void err(std::string_view text) override { err_ += text; }
  std::string out_;
  std::string err_;
};

}  // namespace

CommandResult run_command_line(std::span<const char* const> args,
                               std::span<const SubcommandEntry> table) {
  GatheredStreams gathered;
  CommandResult result = run_command_line(args, table, gathered);
  result.out = std::move(gathered.out_) + result.out;
  result.err = std::move(gathered.err_) + result.err;
  return result;
}

namespace {

std::span<const char* const> arguments_of(int argc, const char* const* argv) {
  if (argc <= 1 || argv == nullptr) return {};
  return {argv + 1, static_cast<std::size_t>(argc - 1)};
}

}  // namespace

CommandResult run_command_line(int argc, const char* const* argv,
                               std::span<const SubcommandEntry> table, CommandStreams& streams) {
  return run_command_line(arguments_of(argc, argv), table, streams);
}

CommandResult run_command_line(int argc, const char* const* argv,
                               std::span<const SubcommandEntry> table) {
  return run_command_line(arguments_of(argc, argv), table);
}

}  // namespace varn
