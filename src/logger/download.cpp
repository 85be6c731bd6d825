/*
 * Runs one logger download or configuration session through the Download class, whose run drives
 * every step and fills result_. identify opens ports as DownloadPortSearch directs and sends the
 * identification bytes. It then parses the reply, or brings a streaming or menu-showing logger
 * back and asks again. First-generation channels come from the identification's channel mask. The
 * second generation fetches segment information, hands configuration modes to the request's
 * callback, and otherwise downloads the chosen segment group by group. Channel data follows room
 * left for the header, which finishFile writes at offset 0 before committing.
 */
#include "logger/download.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "logger/channel_transfer.hpp"
#include "logger/download_port_search.hpp"
#include "logger/identification.hpp"

#include <optional>

namespace kvl {

namespace {

constexpr double kIdentifySeconds = 1.4;
// A logger that keeps streaming or keeps showing its menu after this many restarts is not going
// to answer; saying so beats trying forever.
constexpr int kMaxRecoveries = 3;
constexpr int kMenuSettlePasses = 100;
constexpr int kSecondGenAnalogCount = 21, kSwitchCount = 4, kTimerCount = 2;
constexpr int kFirstAnalogRow = 6;
constexpr std::uint8_t kIdentify[] = {0xE0, 0xE1, 0xE2};
constexpr std::uint8_t kSegmentInfo = 0xE0, kChooseSegment = 0xE4, kRpmMask = 0xE2,
                       kAnalogMaskLow = 0xE3, kAnalogMaskHigh = 0xE6, kSwitchMask = 0xE5,
                       kTimerMask = 0xE7;
// Each channel's command is its group's base byte plus the channel's index from 0, so analog
// channel 3 is requested with 0xB2. The first-generation bases share values with the second
// generation's RPM and analog bases.
constexpr std::uint8_t kFirstGenChannel = 0xA0, kLapTimer = 0xB0, kRpmChannel = 0xA0,
                       kAnalogChannel = 0xB0, kSwitchChannel = 0xC8, kTimerChannel = 0xD0;
constexpr int kFirstSwitchNumber = 21;

// Asked at most once per download; the answer then holds for every later row (see wanted).
const char* const kMatchQuestion =
    "The Korvalog II's configuration has 1 or more channels turned On for recording while the "
    "program's configuration has these channels turned Off.  Do you want the program's "
    "configuration changed to match the Korvalog II's configuration ?\r\rIt is recommended you "
    "answer Yes or you will loose data which has been recorded.";

class Download {
  public:
    // file_ is declared before session_, so it already exists when session_ is constructed with
    // it.
    Download(const DownloadRequest& request, TestRecord& test, SerialLink& link, DownloadView& view)
        : request_(request), test_(test), link_(link), view_(view),
          file_(siblingPath(request.path, ".DAT").string()), session_(link, view, file_) {}

    DownloadResult run();

  private:
    std::optional<Identification> identify();
    bool openPort(DownloadPortSearch& search);
    bool abortedDuringIdentification();
    bool recover(const std::string& reply);
    void startFirstGeneration();
    bool startSecondGeneration(const Identification& id);
    bool downloadFirstGeneration(const Identification& id);
    bool secondGenerationSegment();
    bool downloadSecondGeneration();
    std::optional<std::uint32_t> mask(std::uint8_t command, int length);
    std::optional<std::uint32_t> analogMask();
    bool wanted(bool recorded, int row);
    bool transfer(std::uint8_t command, int channel);
    bool finishFile();
    // Once the link is lost, the port's loss message replaces whatever text was given.
    void tell(const std::string& text) {
        link_.dialogs().inform(link_.lost() ? link_.port().lostError() : text, "Download");
    }

    const DownloadRequest& request_;
    TestRecord& test_;
    SerialLink& link_;
    DownloadView& view_;
    AtomicFileWriter file_;
    DownloadSession session_;
    DownloadResult result_;
    std::string identificationReply_;
    bool openFailureShown_ = false;
    bool matchAsked_ = false, matchAccepted_ = false;
    // Counts channels transferred successfully; run treats a download with none as failed.
    int channelsDone_ = 0;
    int maxAnalogChannels_ = 19;
    bool configured_ = false; // a configuration mode was handed the logger
};

// A Yes to the abort question closes the port and ends identification. A No clears the request so
// the wait goes on.
bool Download::abortedDuringIdentification() {
    LinkFlags& flags = link_.flags();
    if (!flags.abortRequested) return false;
    const std::string question = request_.abortCaption + " ?";
    if (link_.dialogs().askYesNo(question, question, Answer::Yes)) {
        link_.port().close();
        return true;
    }
    flags.abortRequested = false;
    return false;
}

bool Download::openPort(DownloadPortSearch& search) {
    for (;;) {
        // The port is closed first so that reopening the same port, as after a recovery, starts
        // from a fresh open.
        link_.port().close();
        if (link_.openLink(search.port(), true)) {
            link_.flushInput(true);
            return true;
        }
        // Once is enough: the user learns why, the search need not repeat it for every port.
        if (!openFailureShown_) link_.dialogs().inform(link_.port().openError(), "Download");
        openFailureShown_ = true;
        if (search.afterOpenFailure() != DownloadPortSearch::Next::OpenNextPort) return false;
    }
}

// Brings a streaming logger or one showing its menu back to its commands; false when it is
// neither.
bool Download::recover(const std::string& reply) {
    if (looksStreaming(reply)) {
        link_.flushInput(true);
        link_.stopStreaming();
        return true;
    }
    if (looksLikeTextMenu(reply)) {
        link_.quitTextMenu();
        // The polls give the link time to handle what the menu sends after it is quit, before
        // streaming is stopped.
        for (int i = 0; i < kMenuSettlePasses; ++i)
            link_.poll();
        link_.stopStreaming();
        return true;
    }
    return false;
}

std::optional<Identification> Download::identify() {
    DownloadPortSearch search(link_, view_, request_.port, request_.autoCheckOtherPorts);
    SerialPort& port = link_.port();
    int recoveries = 0;
    // reopen is set after a recovery or a port change; a repeat on the same port only resends the
    // identification bytes.
    bool reopen = true;
    for (;;) {
        if (reopen && !openPort(search)) break;
        reopen = false;
        for (std::uint8_t byte : kIdentify)
            link_.sendByte(byte);
        const TimeLimit limit(link_.clock(), kIdentifySeconds);
        // Waits until a full reply is waiting or kIdentifySeconds pass, checking the user's abort
        // and the link on each pass.
        while (port.bytesWaiting() < static_cast<int>(kIdentificationLength) && !limit.passed()) {
            if (abortedDuringIdentification()) return std::nullopt;
            if (link_.lost()) {
                tell({});
                port.close();
                return std::nullopt;
            }
            link_.poll();
        }
        if (port.bytesWaiting() >= static_cast<int>(kIdentificationLength)) {
            port.setReadLength(0);
            identificationReply_ = port.read();
            if (auto id = parseIdentification(identificationReply_)) return id;
            if (!recover(identificationReply_)) {
                // Noise on the line, or something that is not a logger: asked again like a
                // request nobody answered, the search decides when to give up.
                link_.flushInput(true);
            } else if (++recoveries > kMaxRecoveries) {
                // Reached on the fourth successful recovery: each of the first three reopens the
                // port and asks again.
                tell("The Korvalog on Com Port" + signedText(search.port()) +
                     " keeps sending data instead of answering.  Turn the Korvalog off and on "
                     "again, then try again.");
                break;
            } else {
                reopen = true;
                continue;
            }
        }
        // After silence, or a short or unusable reply, the search may repeat on this port, move to
        // the next one (reopened at the top of the loop), or give up. Giving up breaks out to
        // close the port.
        switch (search.afterSilence()) {
        case DownloadPortSearch::Next::Repeat:
            continue;
        case DownloadPortSearch::Next::OpenNextPort:
            reopen = true;
            continue;
        case DownloadPortSearch::Next::GiveUp:
            break;
        }
        break;
    }
    port.close();
    return std::nullopt;
}

void Download::startFirstGeneration() {
    DatHeaderV1& h = session_.header.v1;
    h = DatHeaderV1{};
    h.Notice = standardNotice();
    h.EnginePPR = static_cast<float>(request_.enginePpr);
    for (int i = 0; i < 3; ++i)
        h.PPR[i] = static_cast<int16_t>(request_.channelPpr[i]);
    // Byte positions here count from 1: with a 512-byte header, the first channel's data would
    // start at byte 513.
    h.DataStartByteCh1 = static_cast<int32_t>(kHeaderV1Size) + 1;
    // Leaves room for the header, which finishFile writes once all channel data is in place.
    file_.seek(kHeaderV1Size);
}

bool Download::startSecondGeneration(const Identification& id) {
    const bool download = request_.mode == DownloadMode::Download;
    // Only a real download checks the specs' logger type; configuration modes go on regardless.
    if (download && test_.loggerType() != logger_type::KorvalogII) {
        link_.dialogs().inform(
            "This appears to be a 30 channel Korvalog, but the Korvalog configuration is for a "
            "smaller Korvalog.  When this screen clears, select No at the next screen.  Then "
            "change the Korvalog configuration by clicking on Korvalog at the top of the Main "
            "Screen and try again.",
            id.version + " not " + request_.loggerTypeName);
        // Only road racing may go on, and only after a Yes to a question whose default is No.
        // Going on rewrites the specs' logger type to KorvalogII.
        if (request_.applicationType != ApplicationType::RoadRacing ||
            !link_.dialogs().askYesNo("Continue anyway ?", "Continue anyway ?", Answer::No))
            return false;
        test_.setSpecValue(section::Logger, logger_spec::LoggerType,
                           std::to_string(logger_type::KorvalogII));
    }
    session_.header.secondGeneration = true;
    DatHeaderV2& h = session_.header.v2;
    h = DatHeaderV2{};
    // Readers know the generation by "v2." in this text: firmware 2.00 is written "2.0".
    h.Product =
        "Korva-Log v" + id.version + (id.version.find('.') == std::string::npos ? ".0" : "");
    h.Product.resize(15, ' ');
    h.Notice = standardNotice();
    h.rpm.PPR[0] = static_cast<float>(request_.enginePpr);
    for (int i = 0; i < 4; ++i)
        h.rpm.PPR[i + 1] = static_cast<float>(request_.channelPpr[i]);
    file_.seek(kHeaderV2Size);
    return true;
}

bool Download::transfer(std::uint8_t command, int channel) {
    if (!transferChannel(session_, command, channel)) return false;
    ++channelsDone_;
    return true;
}

bool Download::downloadFirstGeneration(const Identification& id) {
    if (id.channelMask == 0) {
        std::string text = "IDResponse%(6) invalid = " + signedText(id.channelMask) + "\r\r";
        // The reply has seven bytes; the eighth of the listing is always 0.
        for (std::size_t i = 0; i <= kIdentificationLength; ++i) {
            const int value = i < identificationReply_.size()
                                  ? static_cast<unsigned char>(identificationReply_[i])
                                  : 0;
            text += signedText(i < kIdentificationLength ? value : 0) + "\r";
        }
        tell(text);
        return false;
    }
    // Bit n of the mask selects channel n + 1, so a mask of 5 (binary 101) transfers channels 1
    // and 3 with commands 0xA0 and 0xA2. Any failed transfer ends the download.
    for (int n = 0; n < 8; ++n)
        if ((id.channelMask >> n & 1) && !transfer(kFirstGenChannel + n, n + 1)) return false;
    if ((id.model == 66 || id.model == 67) && !transfer(kLapTimer, 1)) return false;
    return true;
}

// Reads `length` bytes and assembles them least significant first, so bytes 0x01, 0x02, 0x03 give
// 0x030201. An abort returns nothing without a message; a short reply warns the user.
std::optional<std::uint32_t> Download::mask(std::uint8_t command, int length) {
    const Reply reply = link_.requestReply(command, length);
    if (reply.aborted) return std::nullopt;
    if (static_cast<int>(reply.bytes.size()) < length) {
        tell("The Korvalog did not say which channels it recorded.  Check the cable and try "
             "again.");
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(reply.bytes[i]);
    return value;
}

// The low byte supplies analog bits 0 to 7 and the three-byte reply bits 8 to 31. For example, low
// 0x05 with high 0x000001 gives 0x105, meaning channels 1, 3 and 9.
std::optional<std::uint32_t> Download::analogMask() {
    const auto low = mask(kAnalogMaskLow, 1);
    if (!low) return std::nullopt;
    const auto high = mask(kAnalogMaskHigh, 3);
    if (!high) return std::nullopt;
    return *low | *high << 8;
}

// Whether a recorded channel is to be downloaded; brings the row's 'Used' flag in line.
bool Download::wanted(bool recorded, int row) {
    // row indexes the test's channel table directly: RPM channels use rows 1 to 5, and analog
    // channels use rows from kFirstAnalogRow.
    ChannelSpec& spec = test_.channels[row];
    if (!recorded) {
        spec.used = 0;
        return false;
    }
    // A channel the logger recorded but the specs mark unused raises the match question once. If
    // the user declines, every such channel is skipped and left unused.
    if (spec.used == 0) {
        if (!matchAsked_) {
            matchAsked_ = true;
            matchAccepted_ =
                link_.dialogs().askYesNo(kMatchQuestion, "Match Configurations ?", Answer::Yes);
        }
        if (!matchAccepted_) return false;
    }
    spec.used = 1;
    return true;
}

// The segment information, then (downloading) the user's choice of segment.
bool Download::secondGenerationSegment() {
    link_.flushInput();
    const Reply reply = link_.requestReply(kSegmentInfo, static_cast<int>(kSegmentInfoLength));
    if (reply.aborted) return false;
    const std::optional<SegmentInfo> info = parseSegmentInfo(reply.bytes);
    if (!info) {
        tell("The Korvalog did not say which segments it recorded.  Check the cable and try "
             "again.");
        return false;
    }
    if (info->analogCountChanged)
        tell("NumMaxAnalogChannels% = " + signedText(info->reportedAnalogChannels) +
             ", but was set to 19.");
    maxAnalogChannels_ = info->maxAnalogChannels;
    // Configuration modes end here: the callback gets the link and segment count, and streaming is
    // stopped. configured_ makes run report success without writing a file, and returning false
    // skips the download.
    if (request_.mode != DownloadMode::Download) {
        if (request_.configure) request_.configure(link_, info->segmentCount);
        link_.stopStreaming();
        configured_ = true;
        return false;
    }
    const std::optional<int> segment = view_.chooseSegment(info->lastSegment, info->segmentCount);
    // If no segment is chosen, streaming is stopped and the download ends as failed.
    if (!segment) {
        link_.stopStreaming();
        return false;
    }
    result_.segment = *segment;
    link_.flushInput();
    link_.sendText(std::string{static_cast<char>(kChooseSegment), static_cast<char>(*segment)});
    return true;
}

bool Download::downloadSecondGeneration() {
    RawHeader& header = session_.header;
    DatHeaderV2& h = header.v2;
    // Point counts start at zero for every group before any channel is transferred.
    h.rpm.NumPts.fill(0);
    h.analog.NumPts.fill(0);
    h.switches.NumPts.fill(0);
    h.timerNumPts.fill(0);
    // Header channel counts are fixed per group, whatever the masks say: 5 RPM, 21 analog, 4
    // switch and 2 timer channels.
    h.NumRPMChannels = 5;

    const auto rpm = mask(kRpmMask, 1);
    if (!rpm) return false;
    for (int n = 0; n < 5; ++n)
        if (wanted(*rpm >> n & 1, n + 1) && !transfer(kRpmChannel + n, n + 1)) return false;

    h.NumAnalogChannels = kSecondGenAnalogCount;
    const auto analog = analogMask();
    if (!analog) return false;
    // Analog channel n uses row n + 6 and is channel n + 1, so n = 0 is row 6, command 0xB0,
    // channel 1. Only the first maxAnalogChannels_ bits of the mask are looked at.
    for (int n = 0; n < maxAnalogChannels_; ++n)
        if (wanted(*analog >> n & 1, n + kFirstAnalogRow) && !transfer(kAnalogChannel + n, n + 1))
            return false;

    h.NumSwitchChannels = kSwitchCount;
    const auto switches = mask(kSwitchMask, 1);
    if (!switches) return false;
    // Switches and timers skip wanted, so their rows are neither consulted nor changed; switch n
    // is numbered 21 + n.
    for (int n = 0; n < kSwitchCount; ++n)
        if ((*switches >> n & 1) && !transfer(kSwitchChannel + n, kFirstSwitchNumber + n))
            return false;

    h.NumTimerChannels = kTimerCount;
    const auto timers = mask(kTimerMask, 1);
    if (!timers) return false;
    for (int n = 0; n < kTimerCount; ++n)
        if ((*timers >> n & 1) && !transfer(kTimerChannel + n, n + 1)) return false;
    return true;
}

bool Download::finishFile() {
    // The position after the last channel marks the end of the data. It is taken before the header
    // is written and is the length committed.
    const std::int64_t length = file_.position();
    const RawHeader& header = session_.header;
    const std::string bytes = header.secondGeneration ? header.v2.encode() : header.v1.encode();
    if (file_.writeAt(0, bytes)) {
        // Committing is what replaces any earlier .DAT file. A failure at either step shows the
        // same message as a failed open.
        if (file_.commit(length)) return true;
    }
    tell("The downloaded data could not be saved in " +
         siblingPath(request_.path, ".DAT").string() + ":  " + file_.error().errorText);
    return false;
}

DownloadResult Download::run() {
    LinkFlags& flags = link_.flags();
    // Cleared so that an abort left from an earlier session does not raise the abort question at
    // once.
    flags.abortRequested = false;
    view_.showStatus(kStatusProgress, "");
    const bool download = request_.mode == DownloadMode::Download;
    // Only a download needs the file; opening it first leaves the logger untouched when the data
    // could not be saved.
    if (download && !file_.open()) {
        tell("The downloaded data could not be saved in " +
             siblingPath(request_.path, ".DAT").string() + ":  " + file_.error().errorText);
        return result_;
    }

    const std::optional<Identification> id = identify();
    if (!id) return result_;
    // Shared through the link flags, so the port search knows to quit the menu and stop streaming
    // before repeating a request.
    flags.secondGenerationSeen = id->secondGeneration;
    session_.secondGeneration = id->secondGeneration;
    result_.port = link_.port().selectedPort();
    result_.model = std::to_string(id->model);
    result_.version = id->version;
    result_.secondGeneration = id->secondGeneration;

    // The raw data file tells the generations apart by the version in its Product text, which
    // knows the second generation's 2.xx only: a later firmware's data would read back wrong.
    if (id->secondGeneration && id->version != "2" && id->version.rfind("2.", 0) != 0) {
        // Accepted versions are "2" itself or any version starting with "2.", such as "2.05"; "20"
        // or "3.1" is turned away.
        tell("This Korvalog reports firmware version " + id->version +
             ", which this program does not know.  Its data cannot be stored safely, so nothing "
             "was downloaded.");
        link_.port().close();
        return result_;
    }

    // The configuration functions are the second generation's alone.
    bool done = false;
    if (id->secondGeneration) {
        if (startSecondGeneration(*id)) {
            view_.showStatus(kStatusLogger, loggerDescription(*id));
            done = secondGenerationSegment() && downloadSecondGeneration();
        }
    } else if (download) {
        startFirstGeneration();
        view_.showStatus(kStatusLogger, loggerDescription(*id));
        done = downloadFirstGeneration(*id);
    }
    if (configured_) {
        link_.port().close();
        result_.channelFlags = 1;
        return result_;
    }
    // Success needs a finished path, at least one transferred channel and a saved file; finishFile
    // is not called otherwise.
    done = done && channelsDone_ > 0 && finishFile();
    link_.port().close();
    result_.packetsResent = session_.packetsResent;
    result_.bytesReceived = session_.bytesReceived;
    if (!done) {
        // Set when a second-generation session ends with no channel transferred, whatever the
        // reason.
        result_.nothingForSegment = id->secondGeneration && channelsDone_ == 0;
        return result_;
    }
    // A first-generation result carries the session's channel flags; a second-generation one is
    // always 1.
    result_.channelFlags = id->secondGeneration ? 1 : session_.channelFlags;
    return result_;
}

} // namespace

DownloadResult downloadLogger(const DownloadRequest& request, TestRecord& test, SerialLink& link,
                              DownloadView& view) {
    return Download(request, test, link, view).run();
}

} // namespace kvl
