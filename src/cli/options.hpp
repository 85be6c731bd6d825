#pragma once
// One table per command drives both the parsing of its arguments and its usage text, so the two
// never disagree.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

// The arguments after an option, handed out one at a time to the option that takes them.
class OptionValues {
  public:
    OptionValues(const std::vector<std::string>& args, std::size_t& at) : args_(args), at_(at) {}
    // The next argument (whatever it looks like: "-5" is a value); nothing at the end of the line.
    std::optional<std::string> next();

  private:
    const std::vector<std::string>& args_;
    std::size_t& at_;
};

struct Option {
    std::string name;   // "--row"
    std::string values; // what follows the name in the usage ("N"); empty for a switch
    std::string help;
    bool required = false;
    // Takes the option's values into the query; the error text, or empty when they were right.
    std::function<std::string(OptionValues&)> take;
};

struct CommandSyntax {
    std::string name;            // "table"
    std::string operand;         // "TEST.cfg"; empty when the command takes none
    std::string summary;         // what the command does, for both usage texts
    std::string notes;           // more text for the command's own usage (may be empty)
    std::string* into = nullptr; // where the operand goes
    bool optionalOperand = false;
    // When set, the first operand ends the options: it and everything after it go here (nothing
    // when there is none).
    std::vector<std::string>* rest = nullptr;
    std::vector<Option> options;        // in the order the usage lists them
    std::function<std::string()> check; // checks across options after parsing; the error or empty
};

enum class Parsed { Run, Help, Wrong };

// Parses a command's arguments: options anywhere, at most one operand, "--help" or "-h" for the
// usage. Wrong with `error` set on an unknown option, a missing or invalid value, a missing
// operand or required option, or a failed check.
Parsed parseArguments(const CommandSyntax& syntax, const std::vector<std::string>& args,
                      std::string& error);

// The usage of one command: its synopsis, summary, notes and each option with its help.
std::string commandUsage(const CommandSyntax& syntax);
// One line (or more) per option: its name, values and help.
std::string optionsHelp(const std::vector<Option>& options);
// The command's entry in the list of every command: its synopsis and summary.
std::string commandEntry(const CommandSyntax& syntax);

// Parses as parseArguments does and reports on the streams: the usage on --help (status 0), the
// error on a wrong command line (status 2); nothing when the command should run.
std::optional<int> readCommandLine(const CommandSyntax& syntax,
                                   const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err);

// Options by the kind of value they take. `need` completes "--name needs ..." when the value is
// missing or not accepted.
Option switchOption(std::string name, std::string help, bool& into);
Option valueOption(std::string name, std::string values, std::string help, std::string need,
                   std::function<bool(const std::string&)> accept);
Option textOption(std::string name, std::string values, std::string help, std::string need,
                  std::string& into);
// A number within [low, high] (whole when `whole`), as the program reads numbers, handed to
// `store`.
Option numberOption(std::string name, std::string values, std::string help, double low, double high,
                    bool whole, std::function<void(double)> store);

} // namespace kvl
