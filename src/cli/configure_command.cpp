/*
 * Runs `kvl configure`, which compares a Korvalog II's configuration with the test's logger specs,
 * sends the test's configuration to it, or runs its memory check. configureSyntax takes the logger
 * line options plus exactly one mode switch. runConfigureCommand reads the test and wraps the
 * console dialogs in KeptMessages, so messages with only an Ok button are collected instead of
 * shown. It then runs downloadLogger with a configuration step that records the outcome. On
 * failure the collected lines go to standard error; on success they go into the JSON.
 */
#include "cli/configure_command.hpp"

#include "base/json_writer.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "library/config_file.hpp"
#include "logger/logger_config.hpp"
#include "specs/korvalog_config.hpp"

#include <algorithm>
#include <ostream>

namespace kvl {

namespace {

// One row per mode: its option, its name in the JSON, its help and the caption of its abort
// button.
struct ModeNames {
    DownloadMode mode;
    const char* option;
    const char* name; // in the JSON
    const char* help;
    const char* abortCaption;
};

constexpr ModeNames kModes[] = {
    {DownloadMode::CompareConfiguration, "--compare", "compare",
     "list how the box's configuration differs from the test's", "Abort Checking Korvalog"},
    {DownloadMode::SaveConfiguration, "--save", "save",
     "send the test's configuration to the box (a change of the number of\n"
     "segments erases its data)",
     "Abort Configuring Korvalog"},
    {DownloadMode::CheckMemory, "--check-memory", "check-memory",
     "run the box's memory check (erases its data)", "Abort Checking Korvalog Memory"},
};

// A mode with no row, such as Download, falls back to the first row's names.
const ModeNames& namesOf(DownloadMode mode) {
    for (const ModeNames& m : kModes)
        if (m.mode == mode) return m;
    return kModes[0];
}

// Differs gives "differences" in any mode; otherwise the name follows the mode, and any mode other
// than compare or save reports "checked".
const char* resultName(DownloadMode mode, ConfigOutcome outcome) {
    if (outcome == ConfigOutcome::Differs) return "differences";
    switch (mode) {
    case DownloadMode::CompareConfiguration:
        return "matches";
    case DownloadMode::SaveConfiguration:
        return "saved";
    default:
        return "checked";
    }
}

// Keeps the messages for the command's output instead of showing them; questions still go to the
// console's dialogs, and a No is explained, since it is what leaves the box's data alone.
class KeptMessages final : public UserDialogs {
  public:
    KeptMessages(UserDialogs& console, std::ostream& err) : console_(console), err_(err) {}

    // An Ok-only message is kept and answered Ok without showing it. Anything else is asked on the
    // console, and a No answer is reported on standard error with the question's title.
    Answer ask(const Message& message) override {
        if (message.buttons == Buttons::Ok) {
            messages_.push_back(message.text);
            return Answer::Ok;
        }
        const Answer answer = console_.ask(message);
        if (answer == Answer::No)
            err_ << "kvl configure: answered No (--yes answers Yes): \"" << message.title << "\"\n";
        return answer;
    }
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override {
        return console_.input(prompt, title, defaultText);
    }
    std::optional<std::string> chooseFile(const std::string& title, const std::string& folder,
                                          const std::vector<std::string>& filters,
                                          bool forSaving) override {
        return console_.chooseFile(title, folder, filters, forSaving);
    }
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startFolder) override {
        return console_.chooseFolder(title, startFolder);
    }

    // Every line of every message, without the blank lines between paragraphs.
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        for (const std::string& text : messages_) {
            std::size_t at = 0;
            // Skips each run of CR and LF, then takes the text up to the next one. Thus
            // "A\r\n\r\nB" gives "A" and "B". std::min turns the npos of a last line into the
            // text's end.
            while ((at = text.find_first_not_of("\r\n", at)) != std::string::npos) {
                const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
                all.push_back(text.substr(at, end - at));
                at = end;
            }
        }
        return all;
    }

  private:
    UserDialogs& console_;
    std::ostream& err_;
    std::vector<std::string> messages_;
};

std::string outcomeJson(const ConfigureQuery& query, const DownloadResult& result,
                        ConfigOutcome outcome, const std::vector<std::string>& lines) {
    JsonWriter j;
    j.beginObject()
        .field("test", query.path)
        .field("model", result.model)
        .field("version", result.version)
        .field("port", result.port)
        .field("mode", namesOf(query.mode).name)
        .field("result", resultName(query.mode, outcome));
    j.key("lines").beginArray();
    for (const std::string& line : lines)
        j.value(line);
    j.endArray().endObject();
    return j.text() + "\n";
}

// Why nothing was done, after what the box work said.
std::string failureText(const ConfigureQuery& query, const DownloadResult& result) {
    // A known model that is not second generation is reported before the download's overall result
    // is checked.
    if (!result.model.empty() && !result.secondGeneration)
        return "the logger (model " + result.model +
               ") is not a Korvalog II; only a Korvalog II keeps a configuration";
    // When the result converts to false and no first-generation model was seen, no box answered.
    if (!result) return "no Korvalog II answered";
    switch (query.mode) {
    case DownloadMode::CompareConfiguration:
        return "the configurations could not be compared";
    case DownloadMode::SaveConfiguration:
        return "the configuration was not sent";
    default:
        return "the memory check was not run";
    }
}

} // namespace

CommandSyntax configureSyntax(ConfigureQuery& query) {
    CommandSyntax s;
    s.name = "configure";
    s.operand = "TEST.cfg";
    s.into = &query.path;
    s.summary = "a Korvalog II's configuration against the test's logger specs (--compare,\n"
                "--save) or its memory check (--check-memory); prints the outcome as JSON";
    s.options = loggerLineOptions(query.line);
    // Each mode switch sets the mode and counts itself, and the check below demands exactly one.
    // Thus "--compare --save" is refused rather than taking the later switch.
    for (const ModeNames& m : kModes)
        s.options.push_back(Option{m.option, "", m.help, false, [&query, m](OptionValues&) {
                                       query.mode = m.mode;
                                       ++query.modesGiven;
                                       return std::string();
                                   }});
    // Checks run in order: the logger line, then the mode count, then the .cfg operand.
    s.check = [&query]() -> std::string {
        if (std::string problem = loggerLineProblem(query.line); !problem.empty()) return problem;
        if (query.modesGiven != 1) return "give one of --compare, --save or --check-memory";
        if (!endsWithCfg(query.path)) return "TEST must be a test's .cfg file";
        return {};
    };
    return s;
}

int runConfigureCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    ConfigureQuery query;
    if (const auto status = readCommandLine(configureSyntax(query), args, out, err)) return *status;
    // The test must be read before any box work, since its logger specs give the configuration
    // wanted.
    if (!readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, query.path).ok()) {
        err << "kvl configure: the test " << query.path << " could not be read\n";
        return 1;
    }

    KeptMessages messages(ws.dialogs, err);
    // The logger session asks its questions through KeptMessages, so its Ok-only messages are
    // collected too.
    LoggerSession session(ws, messages, query.line, "configure", err);
    ConsoleDownloadView view(err, "configure");
    DownloadRequest request = loggerRequest(ws, query.path, query.line);
    request.mode = query.mode;
    request.abortCaption = namesOf(query.mode).abortCaption;
    ConfigOutcome outcome = ConfigOutcome::NotDone;
    // The configuration step writes its outcome through the pointer; it is passed whether the
    // DivideBy2Ipu preference is exactly 1.
    request.configure = configurationStep(
        query.mode,
        wantedKorvalogConfig(ws.current, ws.preferences.values[pref::DivideBy2Ipu] == 1), ws, view,
        &outcome);
    const DownloadResult result = downloadLogger(request, ws.current, session.link(), view);
    // The command also fails when the download succeeded but the step never set an outcome. The
    // kept lines are printed first, then the reason.
    if (!result || outcome == ConfigOutcome::NotDone) {
        for (const std::string& line : messages.lines())
            err << line << "\n";
        err << "kvl configure: " << failureText(query, result) << "\n";
        return 1;
    }
    out << outcomeJson(query, result, outcome, messages.lines());
    return 0;
}

} // namespace kvl
