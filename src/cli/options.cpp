/*
 * Parses a command's arguments against its CommandSyntax table and renders the same table as usage
 * text. parseArguments walks the arguments once. An argument matching an option name hands an
 * OptionValues cursor to that option's take function, which can advance the shared index past the
 * values it consumes. Other arguments become the rest list or the single operand. After the walk,
 * a missing operand and missing required options are reported together in one message, and then
 * the syntax's cross-option check runs. textOption and numberOption are valueOption with their own
 * accept function, so every rejected or absent value reads "--name needs ...".
 */
#include "cli/options.hpp"

#include "base/text.hpp"
#include "cli/arguments.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kvl {
namespace {

// Help starts at this column; option words longer than 24 characters put their help on the
// following line instead.
constexpr std::size_t kHelpColumn = 26;

bool isHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

std::string optionWords(const Option& o) {
    return o.values.empty() ? o.name : o.name + " " + o.values;
}

// Only required options appear by name, and any optional ones collapse into one "[OPTIONS]": a
// command "ports" with only optional options gives "ports [OPTIONS]".
std::string synopsis(const CommandSyntax& s) {
    std::string line = s.name;
    if (!s.operand.empty()) line += " " + s.operand;
    for (const Option& o : s.options)
        if (o.required) line += " " + optionWords(o);
    if (std::any_of(s.options.begin(), s.options.end(),
                    [](const Option& o) { return !o.required; }))
        line += " [OPTIONS]";
    return line;
}

// Text indented by `indent` spaces on every line.
std::string indented(const std::string& text, std::size_t indent) {
    std::string out;
    std::size_t from = 0;
    // A trailing newline adds no empty line, because the loop stops once from passes the end; for
    // example indented("a\nb", 2) gives "  a\n  b\n", and empty text gives an empty string.
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        out += std::string(indent, ' ') + text.substr(from, end - from) + "\n";
        from = end + 1;
    }
    return out;
}

} // namespace

std::optional<std::string> OptionValues::next() {
    // Advancing the shared index moves parseArguments' loop past the value, so the value is not
    // read again as an argument.
    if (at_ + 1 >= args_.size()) return std::nullopt;
    return args_[++at_];
}

Parsed parseArguments(const CommandSyntax& syntax, const std::vector<std::string>& args,
                      std::string& error) {
    std::vector<bool> given(syntax.options.size(), false);
    bool haveOperand = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (isHelp(a)) return Parsed::Help;
        std::size_t k = 0;
        // Matches the exact name only, so "--port=3" is not an option here and ends up as
        // unexpected.
        while (k < syntax.options.size() && syntax.options[k].name != a)
            ++k;
        if (k < syntax.options.size()) {
            OptionValues values(args, i);
            error = syntax.options[k].take(values);
            if (!error.empty()) return Parsed::Wrong;
            given[k] = true;
        } else if (syntax.rest && !a.starts_with("-")) {
            syntax.rest->assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        } else if (syntax.into && !haveOperand && !a.starts_with("--")) {
            *syntax.into = a;
            haveOperand = true;
        } else {
            error = "unexpected argument " + a;
            return Parsed::Wrong;
        }
    }
    std::string needs;
    // With the operand "TEST.cfg" and a required "--port N" both missing, the error reads "NAME
    // needs TEST.cfg and --port N".
    if (syntax.into && !haveOperand && !syntax.optionalOperand) needs = syntax.operand;
    for (std::size_t k = 0; k < syntax.options.size(); ++k)
        if (syntax.options[k].required && !given[k])
            needs += (needs.empty() ? "" : " and ") + optionWords(syntax.options[k]);
    if (!needs.empty()) {
        error = syntax.name + " needs " + needs;
        return Parsed::Wrong;
    }
    // The cross-option check runs only once every argument parsed and nothing required is missing;
    // a non-empty result makes the line Wrong.
    if (syntax.check) error = syntax.check();
    return error.empty() ? Parsed::Run : Parsed::Wrong;
}

std::string optionsHelp(const std::vector<Option>& options) {
    std::string text;
    for (const Option& o : options) {
        const std::string words = "  " + optionWords(o);
        // For "  --json" (8 characters) the help starts on the same line at column 26, its first
        // line's indent cut away by substr; longer words put every help line below, indented 26.
        text += words.size() + 2 <= kHelpColumn
                    ? words + std::string(kHelpColumn - words.size(), ' ') +
                          indented(o.help, kHelpColumn).substr(kHelpColumn)
                    : words + "\n" + indented(o.help, kHelpColumn);
    }
    return text;
}

std::string commandUsage(const CommandSyntax& s) {
    std::string text = "usage: kvl [GLOBAL OPTIONS] " + synopsis(s) + "\n" + s.summary + "\n";
    if (!s.notes.empty()) text += s.notes + "\n";
    if (!s.options.empty()) text += "options:\n" + optionsHelp(s.options);
    return text;
}

std::string commandEntry(const CommandSyntax& s) {
    return "  " + synopsis(s) + "\n" + indented(s.summary, 6);
}

std::optional<int> readCommandLine(const CommandSyntax& syntax,
                                   const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err) {
    std::string error;
    switch (parseArguments(syntax, args, error)) {
    case Parsed::Run:
        return std::nullopt;
    case Parsed::Help:
        out << commandUsage(syntax);
        return 0;
    case Parsed::Wrong:
        break;
    }
    err << "kvl " << syntax.name << ": " << error << " (kvl " << syntax.name
        << " --help lists the options)\n";
    return 2;
}

Option switchOption(std::string name, std::string help, bool& into) {
    // A switch takes no value, so it never advances the cursor and never fails.
    return {std::move(name), "", std::move(help), false, [&into](OptionValues&) {
                into = true;
                return std::string();
            }};
}

Option valueOption(std::string name, std::string values, std::string help, std::string need,
                   std::function<bool(const std::string&)> accept) {
    // Built before name is moved into the Option below.
    std::string failure = name + " needs " + need;
    return {std::move(name), std::move(values), std::move(help), false,
            [failure, accept = std::move(accept)](OptionValues& v) {
                const std::optional<std::string> value = v.next();
                // A value missing at the end of the line and a rejected value give the same
                // message.
                return value && accept(*value) ? std::string() : failure;
            }};
}

Option textOption(std::string name, std::string values, std::string help, std::string need,
                  std::string& into) {
    return valueOption(std::move(name), std::move(values), std::move(help), std::move(need),
                       [&into](const std::string& value) {
                           into = value;
                           return true;
                       });
}

Option numberOption(std::string name, std::string values, std::string help, double low, double high,
                    bool whole, std::function<void(double)> store) {
    // For low 1, high 20 and whole, this reads "a whole number from 1 to 20".
    std::string need = std::string(whole ? "a whole number" : "a number") + " from " +
                       formatNumber(low, "0.###") + " to " + formatNumber(high, "0.###");
    return valueOption(std::move(name), std::move(values), std::move(help), std::move(need),
                       [low, high, whole, store = std::move(store)](const std::string& value) {
                           double v = 0;
                           if (!numberArgument(value, low, high, v)) return false;
                           // The range is checked first, so 1.5 for a whole-number option fails
                           // here, not there.
                           if (whole && v != std::floor(v)) return false;
                           store(v);
                           return true;
                       });
}

} // namespace kvl
