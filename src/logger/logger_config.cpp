/*
 * Runs the Korvalog II functions that work through its text menu: the memory check, the
 * segment-count change, and comparing or sending the configuration. Each function enters the menu
 * and sends commands only after seeing a prompt. It asks the user through dialogs before erasing
 * anything. It always ends in leaveMenu, which quits the menu, polls events and stops streaming,
 * so the box is left ready for the next command. Saving goes through these steps in order: change
 * segments, upload the box's image, load the standard image of the same size, build the new image,
 * check it and send it. configurationStep picks one of these functions by download mode and wraps
 * it as a callable that the download runs once the box is identified.
 */
#include "logger/logger_config.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"
#include "logger/config_compare.hpp"
#include "logger/config_transfer.hpp"

namespace kvl {

namespace {

// Message text uses CRLF line breaks; kParagraph leaves a blank line between parts of a message.
const std::string kBreak(kCrLf);
const std::string kParagraph = kBreak + kBreak;

// A memory check may run ten minutes or more; past this the box is taken for lost.
constexpr double kMemoryCheckSeconds = 30 * 60.0;
// Menu commands wait 2 s for their prompt. The main prompt is waited for in up to six 5-second
// tries, 30 s in all, matching the 30 seconds the segment question mentions.
constexpr double kSubPromptSeconds = 2.0;
constexpr double kMainPromptSeconds = 5.0;
constexpr int kMainPromptTries = 6;
constexpr int kSendAttempts = 4;
// These are the event-polling passes run between quitting the menu and stopping the streaming: 10
// after a check or comparison, 100 after a save.
constexpr int kMemoryCheckPasses = 10, kSavePasses = 100;

// Every path leaves the box ready for the next command.
void leaveMenu(SerialLink& link, int eventPasses) {
    // The order matters: the menu is quit first, events are polled, then streaming is stopped, so
    // whatever the box sends while leaving is handled before the stop.
    link.quitTextMenu();
    for (int i = 0; i < eventPasses; ++i)
        link.poll();
    link.stopStreaming();
}

// The box's report without the prompt that ends it.
std::string withoutPrompt(const std::string& text) {
    // The text is cut at the last "Main", then trimmed of spaces, CR and LF at both ends.
    // "\r\nOK\r\nMain>" gives "OK", and text with no "Main" is kept whole. Text that is only
    // blanks gives an empty report.
    const std::string_view report = std::string_view(text).substr(0, text.rfind("Main"));
    const std::size_t first = report.find_first_not_of(" \r\n");
    if (first == std::string_view::npos) return {};
    return std::string(report.substr(first, report.find_last_not_of(" \r\n") + 1 - first));
}

// Each command goes after a CR whose prompt has been seen, so an answer is never mistaken for
// an earlier one's.
void afterPrompt(SerialLink& link) {
    // Flushing before the CR stops old bytes from matching the wait, and flushing after it stops
    // the prompt from being read as the next command's answer. The wait's result is not checked:
    // the command goes out even when no prompt came within 2 s.
    link.flushInput();
    link.sendText("\r");
    std::string answer;
    waitForText(link, ">", kSubPromptSeconds, answer);
    link.flushInput();
}

void sendMenuCommand(SerialLink& link, const std::string& command) {
    afterPrompt(link);
    // The command is followed by CR, then the code waits up to 2 s for its ">" prompt; the result
    // of that wait is not used.
    link.sendText(command + "\r");
    std::string answer;
    waitForText(link, ">", kSubPromptSeconds, answer);
}

} // namespace

bool checkLoggerMemory(SerialLink& link, DownloadView& view) {
    UserDialogs& dialogs = link.dialogs();
    // The question defaults to No, because going on erases the recorded data.
    if (!dialogs.askYesNo("This command checks the integrity of the Korvalog II's memory (similar "
                          "to 'Scan Disk').  This will ERASE ALL RECORDED DATA in the Korvalog "
                          "II." +
                              kParagraph +
                              "NOTE:  This process may take up to 10 minutes or more." +
                              kParagraph + "Are you sure you want to continue?",
                          "Continue Checking Memory ?", Answer::No)) {
        // Even when the user declines, the menu is left and the abort request is set, so the
        // download screen ends in both cases.
        leaveMenu(link, kMemoryCheckPasses);
        // The download screen's operation ends here either way.
        link.flags().abortRequested = true;
        return false;
    }
    enterTextMenu(link);
    // Both menu commands go in one send; only then does the code wait for the menu prompt, for up
    // to 30 minutes.
    link.sendText("M 1\rS\r");
    view.showStatus(kStatusProgress, "May take up to 60 sec");
    std::string report;
    const bool reported =
        waitForText(link, kMenuPrompt, kMemoryCheckSeconds, report) != TextWait::Aborted;
    if (reported) dialogs.inform("Results of Memory Check:" + kParagraph + withoutPrompt(report));
    leaveMenu(link, kMemoryCheckPasses);
    // The abort request is set on this path too, and the power-cycle notice is shown whether or
    // not a report came.
    link.flags().abortRequested = true;
    dialogs.inform("You MUST turn Off power to the Korvalog II for about 5 seconds, then turn "
                   "power back On before recording new data.");
    return reported;
}

SegmentChange changeSegmentCount(SerialLink& link, int from, int to) {
    UserDialogs& dialogs = link.dialogs();
    // If the user declines, the result is goOn true and changed false, so the configuration is
    // still sent, keeping the box's own segment count.
    if (!dialogs.askYesNo("You have requested to change the number of recording segments from " +
                              signedText(from) + " to " + signedText(to) +
                              "   This will ERASE ALL DATA in the box!" + kParagraph +
                              "This process may take up to 30 seconds.  Do you want to continue, "
                              "and erase the box's recorded data?",
                          "Erase Korvalog II's Recorded Data ?", Answer::No))
        return {true, false};
    // Each command waits for its own prompt. The exit command then gets up to six waits for the
    // main prompt. A found prompt means changed, and an abort stops everything.
    sendMenuCommand(link, "C");
    sendMenuCommand(link, "S" + signedText(to));
    afterPrompt(link);
    link.sendText("X\r");
    std::string answer;
    for (int i = 0; i < kMainPromptTries; ++i) {
        const TextWait wait = waitForText(link, "Main", kMainPromptSeconds, answer);
        if (wait == TextWait::Found) return {true, true};
        if (wait == TextWait::Aborted) return {false, false};
    }
    // This question comes only after all six tries timed out with no prompt; it defaults to No.
    const bool goOn = dialogs.askYesNo(
        "Failure to change # Segments." + kParagraph +
            "Do you want to continue downloading the configuration?" + kParagraph +
            "Typically what works best is to answer 'No' now, then power down and power back up "
            "the Korvalog II.  Then try again to send the Configuration to the Korvalog.",
        "Continue Downloading Configuration ?", Answer::No);
    return {goOn, false};
}

ConfigOutcome compareLoggerConfig(SerialLink& link, int boxSegments, const WantedConfig& wanted,
                                  const Workspace& ws) {
    UserDialogs& dialogs = link.dialogs();
    ConfigOutcome outcome = ConfigOutcome::NotDone;
    enterTextMenu(link);
    const UploadedImage box = uploadConfigImage(link);
    if (!box.aborted) {
        // A size of 0 skips the standard-file check and goes on to the corruption check.
        if (box.size > 0 && !readStandardConfigImage(ws, box.size)) {
            dialogs.inform("No standard config file available for Number of Bytes = " +
                           signedText(box.size));
        } else if (!box.complete || !configImageIntact(box.image)) {
            dialogs.inform("Current Config in Korvalog is corrupted or blank.  Comparison not "
                           "possible.");
        } else {
            // When the fields cannot be read, default fields are compared instead.
            const ConfigFields fields = readConfigFields(box.image).value_or(ConfigFields{});
            const std::vector<std::string> differences =
                configDifferences(fields, boxSegments, wanted.fields);
            dialogs.inform(compareMessage(differences, configDetailsCorrupt(box.image)));
            // The result stays NotDone after an aborted upload or either message; it is Done only
            // when no differences were found.
            outcome = differences.empty() ? ConfigOutcome::Done : ConfigOutcome::Differs;
        }
    }
    // The menu is left on every path, including an aborted upload.
    leaveMenu(link, kMemoryCheckPasses);
    return outcome;
}

namespace {

// The image to send, built on the standard one; nothing (after saying why) when it cannot be.
std::optional<ConfigImage> buildImage(UserDialogs& dialogs, const ConfigImage& standard,
                                      const ConfigFields& fields,
                                      const std::vector<std::string>& adjustments) {
    // The new image is the standard image for this size with the wanted fields written over it;
    // the box's own image is not used as the base.
    ConfigImage image = standard;
    writeConfigFields(image, fields);
    // Any adjustments are shown as one message, with lines joined by CRLF, before the checksums
    // are tested.
    if (!adjustments.empty()) {
        std::string text;
        for (const std::string& line : adjustments)
            text += (text.empty() ? "" : kBreak) + line;
        dialogs.inform(text);
    }
    // Each of the four block sums must be 0. The first one that is not is reported by its 1-based
    // part number, and nothing is sent.
    const std::array<int, 4> sums = configBlockSums(image);
    for (std::size_t part = 0; part < sums.size(); ++part) {
        if (sums[part] != 0) {
            dialogs.inform("Part" + signedText(static_cast<double>(part + 1)) +
                           " Checksum error before downloading.");
            return std::nullopt;
        }
    }
    if (!configImageIntact(image)) {
        dialogs.inform("Total Checksum error before downloading.");
        return std::nullopt;
    }
    return image;
}

bool sendImage(SerialLink& link, const ConfigImage& image, DownloadView& view) {
    view.showStatus(kStatusProgress, "May take up to 60 seconds.");
    view.showStatus(kStatusLogger, "Settings configured, starting download...");
    // A rejected image is sent again, up to four attempts. An abort stops at once, and four
    // rejections return false.
    for (int attempt = 1; attempt <= kSendAttempts; ++attempt) {
        view.showStatus(kStatusProgress, "Download attempt" + signedText(attempt));
        const ImageSent sent = downloadConfigImage(link, image);
        if (sent == ImageSent::Accepted) return true;
        if (sent == ImageSent::Aborted) return false;
    }
    return false;
}

bool saveSteps(SerialLink& link, int boxSegments, const WantedConfig& wanted, const Workspace& ws,
               DownloadView& view) {
    UserDialogs& dialogs = link.dialogs();
    ConfigFields fields = wanted.fields;
    // A wanted count of 0, or one equal to the box's, keeps the box's count. With box 4 and wanted
    // 8, the user is asked; if they decline, the image is built with 4.
    if (fields.segments > 0 && fields.segments != boxSegments) {
        const SegmentChange change = changeSegmentCount(link, boxSegments, fields.segments);
        if (!change.goOn) return false;
        // The box keeps its segments unless they were changed.
        if (!change.changed) fields.segments = boxSegments;
    } else {
        fields.segments = boxSegments;
    }
    // The image is uploaded after any segment change, so its size reflects the box as it is now. A
    // size of 0 reports a missing standard file for 0 bytes.
    const UploadedImage box = uploadConfigImage(link);
    if (box.aborted) return false;
    const std::optional<ConfigImage> standard =
        box.size > 0 ? readStandardConfigImage(ws, box.size) : std::nullopt;
    if (!standard) {
        dialogs.inform("No standard config file available for Number of Bytes = " +
                       signedText(box.size));
        return false;
    }
    // A corrupted box image needs the user's consent (default Yes), but the image sent is built
    // from the standard one either way.
    if ((!box.complete || !configImageIntact(box.image)) &&
        !dialogs.askYesNo("The configuration in the Korvalog box seems corrupted.  Should the "
                          "program construct a new one based on your settings in the program?",
                          "Korvalog Config Corrupted, Continue ?", Answer::Yes))
        return false;
    const std::optional<ConfigImage> image =
        buildImage(dialogs, *standard, fields, wanted.adjustments);
    if (!image) return false;
    if (sendImage(link, *image, view)) {
        dialogs.inform("Configuration download successful." + kParagraph +
                       "Note:  You should now 'Reset' the Korvalog by:" + kBreak +
                       " -  Power it down, then power it back up." + kBreak +
                       " -  Record a small amount of data by pressing the Yellow" + kBreak +
                       "     button and then the Red button about 10 seconds later." + kBreak +
                       "     on the Control Panel." + kParagraph +
                       "This may not be necessary in future versions.");
        return true;
    }
    dialogs.inform("Configuration download NOT successful.");
    return false;
}

} // namespace

bool saveLoggerConfig(SerialLink& link, int boxSegments, const WantedConfig& wanted,
                      const Workspace& ws, DownloadView& view) {
    enterTextMenu(link);
    // saveSteps returns early on many paths, so leaving the menu here covers all of them, with 100
    // polling passes.
    const bool saved = saveSteps(link, boxSegments, wanted, ws, view);
    leaveMenu(link, kSavePasses);
    return saved;
}

std::function<void(SerialLink&, int)> configurationStep(DownloadMode mode, WantedConfig wanted,
                                                        const Workspace& ws, DownloadView& view,
                                                        ConfigOutcome* outcome) {
    // The outcome is written only when a pointer was given.
    const auto report = [outcome](ConfigOutcome result) {
        if (outcome) *outcome = result;
    };
    const auto done = [](bool ok) { return ok ? ConfigOutcome::Done : ConfigOutcome::NotDone; };
    switch (mode) {
    case DownloadMode::Download:
        break;
    case DownloadMode::CheckMemory:
        // The memory check ignores the segment count; view is held by reference.
        return [&view, report, done](SerialLink& link, int) {
            report(done(checkLoggerMemory(link, view)));
        };
    case DownloadMode::CompareConfiguration:
        // wanted is moved into the callable, while ws is held by reference.
        return [wanted = std::move(wanted), &ws, report](SerialLink& link, int segments) {
            report(compareLoggerConfig(link, segments, wanted, ws));
        };
    case DownloadMode::SaveConfiguration:
        return
            [wanted = std::move(wanted), &ws, &view, report, done](SerialLink& link, int segments) {
                report(done(saveLoggerConfig(link, segments, wanted, ws, view)));
            };
    }
    // A plain download falls through to an empty function, which callers must test before calling.
    return {};
}

} // namespace kvl
