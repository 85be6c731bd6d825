/*
 * Carries out the Help menu's support commands through the workspace's dialogs. Documents are read
 * as bytes, converted from code page 1252 to UTF-8 and shown in the program's document window. The
 * e-mail screen builds a subject, the test's file list and one recipient, then starts a mail
 * program through the launcher. Each failure tells the user through an information message and
 * returns false.
 */
#include "app/support_commands.hpp"

#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"
#include "platform/launcher.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kvl {

namespace fs = std::filesystem;

namespace {

// There are two separate messages: a file that cannot be read names its path, and a document
// window that cannot open gives kNoViewer. Both return false.
bool showFile(Workspace& ws, const fs::path& file, const std::string& title) {
    std::string bytes;
    if (!readFileBytes(file.string(), bytes)) {
        ws.dialogs.inform("Can't find this file:\n\n    " + file.string());
        return false;
    }
    if (ws.dialogs.showDocument(title, cp1252ToUtf8(bytes))) return true;
    ws.dialogs.inform(kNoViewer);
    return false;
}

} // namespace

bool showRecentChanges(Workspace& ws) {
    fs::path source = ws.programFile("readme.doc");
    fs::path copy = ws.programFolder / "readme1.doc";
    std::error_code ec;
    // Overwriting brings the copy up to date with the current readme each time the command runs.
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        // Nothing to show: the document is missing or the folder cannot be written.
        ws.dialogs.inform("Can't find this file:\n\n    " + source.string());
        return false;
    }
    ws.dialogs.inform("When you are finished viewing the " + toUpper("readme.doc") +
                      " document, click on the [X] box in the upper right corner to return to "
                      "the Korvalog Analyzer.");
    return showFile(ws, copy, copy.filename().string());
}

bool showSensorTips(Workspace& ws) {
    return showFile(ws, ws.programFile("TEXT\\SensorTips.txt"), "Sensor Tips");
}

EmailScreen::EmailScreen(Workspace& ws) : ws_(ws) {}

std::vector<std::string> EmailScreen::addresses() const {
    return {kSupportAddresses.begin(), kSupportAddresses.end()};
}

std::string EmailScreen::subject() const {
    // The sender's name: the first printout heading (usually the company), else the login name.
    std::string name = trim(ws_.preferences.headingLines[0]);
    if (name.empty()) {
        const char* user = std::getenv("USER");
        name = user != nullptr ? user : "";
    }
    return "Korvalog Files from " + name;
}

std::vector<std::string> EmailScreen::attachments() const {
    std::vector<std::string> files;
    const std::string& path = ws_.current.testPath;
    // With no open test path there are no attachments. Otherwise there are always three paths, in
    // the order .cfg, .dat, .lap.
    if (path.empty()) return files;
    for (const char* extension : {".cfg", ".dat", ".lap"})
        files.push_back(siblingPath(path, extension).string());
    return files;
}

bool EmailScreen::send(Launcher& launcher) {
    std::vector<std::string> files = attachments();
    // A choice out of range falls back to the first address: chosen = 5 or -1 both send to the
    // first entry.
    std::string to = addresses()[chosen >= 0 && chosen < 2 ? static_cast<std::size_t>(chosen) : 0];
    std::vector<std::string> arguments = {"--utf8", "--subject", subject(), "--body", message};
    for (const auto& file : files) {
        arguments.push_back("--attach");
        arguments.push_back(file);
    }
    // The recipient is pushed last, after all the options and attachments.
    arguments.push_back(to);
    // The mail program shows the message ready to go; it is sent from there, so nothing claims
    // here that it was sent.
    if (launcher.start("xdg-email", arguments)) {
        ws_.dialogs.inform("The message with the test's files has been handed to your mail "
                           "program.  Click on its Send button to send it.");
        return true;
    }
    // Fallback text: each file on its own indented line, followed by the recipient, subject and
    // message, so the user can copy them by hand.
    std::string list;
    for (const auto& file : files)
        list += "\n    " + file;
    ws_.dialogs.inform("No mail program could be started on this computer.  Please send these "
                       "files with your own mail program:" +
                       list + "\n\nTo:  " + to + "\nSubject:  " + subject() + "\n\n" + message);
    return false;
}

void askForRemoteAssistance(Workspace& ws) {
    ws.dialogs.inform("Remote Assistance is not available on this computer.  Please contact "
                      "Korvalog support at " +
                      std::string(kSupportAddresses[0]) +
                      " and describe the problem; they will tell you how to share your screen "
                      "with them.");
}

} // namespace kvl
