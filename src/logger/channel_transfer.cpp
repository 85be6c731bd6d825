/*
 * Downloads one logger channel into the session's data file. run sends the channel's command and
 * parses the preamble, enters the channel's start, rate and clock into the session header, then
 * reads a four-byte byte count and takes data packets until that count is used up, turning each
 * packet into stored words or timer values. finish then records the sample counts, or for the
 * first generation fits the block to the engine channel's length or writes the lap channel. All
 * lasting state lives in the DownloadSession; a ChannelTransfer lives for one channel only.
 */
#include "logger/channel_transfer.hpp"

#include "base/text.hpp"
#include "logger/channel_preamble.hpp"
#include "logger/lap_channel.hpp"
#include "logger/packet_receiver.hpp"
#include "logger/sample_conversion.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kvl {
namespace {

// The number of tries for a first-generation preamble of unknown kind; a packet that fails to
// arrive ends the transfer on the first try.
constexpr int kPreambleTries = 3;
// A channel shorter than this holds no usable recording.
constexpr std::uint32_t kLeastChannelBytes = 80;
// Written where no value exists: as padding for an empty channel and as the lap timer's rate.
// missingEngineSample also looks for it in the engine block.
constexpr std::int16_t kNoReading = -99;
// Padding is written in pieces of this many samples, so no channel is held whole.
constexpr std::int64_t kPadPiece = 4096;
// Indexed by rateChoice; only choices 0-2 are used, and only for thermocouple repeats.
constexpr int kRateDivisors[] = {1, 2, 4, 8, 20};
constexpr std::size_t kDetailBytes = 6;

// Low byte first: -99 becomes 0x9D, 0xFF.
void appendWord(std::string& out, std::int16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Copies the float's bytes in the machine's own byte order.
void appendSingle(std::string& out, float value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

// Reads past the end as 0, so short packets and counts are never indexed out of range.
std::uint8_t byteAt(std::string_view bytes, std::size_t index) {
    return index < bytes.size() ? static_cast<std::uint8_t>(bytes[index]) : 0;
}

class ChannelTransfer {
  public:
    ChannelTransfer(DownloadSession& session, std::uint8_t command, int channel)
        : s_(session), command_(command), channel_(channel) {}

    bool run() {
        if (!receivePreamble()) return false;
        setUp();
        const Packet count = receive();
        if (count.status != Packet::Status::Received)
            return fail("Communication failure. Total bytes Abort.");
        std::int64_t total = 0;
        // The count is little-endian: bytes 0x10, 0x27, 0, 0 give 10000.
        for (std::size_t i = 4; i-- > 0;)
            total = total * 256 + byteAt(count.data, i);
        s_.view.showStatus(kStatusBytes, signedText(static_cast<double>(total)) + " bytes");
        for (int packets = 1; total > 0; ++packets) {
            // Checked once, before the first data packet; timer and lap-timer channels are allowed
            // to be shorter than 80 bytes.
            if (packets == 1 && !timer() && total < kLeastChannelBytes)
                return fail(" Not enough data.  Aborting download.");
            const Packet data = receive();
            // An empty packet would never bring the count down.
            if (data.status != Packet::Status::Received || data.data.empty())
                return fail("Communications interupted.  Aborting download.");
            // The last packet may take total below zero, which also ends the loop.
            total -= static_cast<std::int64_t>(data.data.size());
            s_.bytesReceived += static_cast<std::int64_t>(data.data.size());
            s_.view.showStatus(kStatusProgress, "Packet number" + signedText(packets));
            if (!store(data.data, packets == 1)) return false;
        }
        return finish();
    }

  private:
    bool timer() const {
        return p_.kind == PreambleKind::Timer || p_.kind == PreambleKind::LapTimer;
    }
    bool firstGen() const { return !s_.secondGeneration; }

    Packet receive() {
        Packet packet = receivePacket(s_.link);
        s_.packetsResent += packet.failedAttempts;
        return packet;
    }

    // An unplugged adapter is said as such: the usual texts would send the user looking for a
    // fault in the logger.
    bool fail(const std::string& message) {
        // Always returns false, so callers can return its result directly.
        s_.link.dialogs().inform(s_.link.lost() ? s_.link.port().lostError() : message);
        return false;
    }

    bool receivePreamble() {
        // Each try clears stale input, sets single-byte reads and sends the command again.
        for (int tries = 1;; ++tries) {
            s_.link.flushInput();
            s_.link.port().setReadLength(1);
            s_.link.sendByte(command_);
            const Packet packet = receive();
            if (packet.status != Packet::Status::Received) {
                // The link is lost here, so the empty message gives way to the port's
                // lost-connection text. Other failures offer details and return with no further
                // message.
                if (s_.link.lost()) return fail({});
                failureDetails(packet);
                return false;
            }
            text_ = packet.data;
            p_ = parsePreamble(text_, s_.secondGeneration, channel_);
            // A second-generation preamble is accepted whatever its kind; the first generation
            // retries until it recognises one.
            if (s_.secondGeneration || p_.kind != PreambleKind::None) return true;
            if (tries == kPreambleTries)
                return fail("Unexpected result from Channel" + signedText(channel_) +
                            "  Buffer = " + cp1252ToUtf8(text_) +
                            "\n\nThis channel's data may not be correct.  After downloading data, "
                            "it is recommended you power down the Korvalog, then power it back "
                            "up.  Then download from the Korvalog again to get a good test.");
        }
    }

    void failureDetails(const Packet& packet) {
        UserDialogs& dialogs = s_.link.dialogs();
        if (!dialogs.askYesNo("Communications failed or Aborted by user.\n\nDo you want more "
                              "details?",
                              "Communications Stopped.  More Details ?", Answer::No))
            return;
        // ByteKeep and Cnt both show the packet's last index. The command appears both as a number
        // and as its character, and the text is converted from cp1252 before it is shown.
        std::string details = "Upload Code=" + signedText(command_) + " " +
                              std::string(1, static_cast<char>(command_)) +
                              "  Err Count = " + signedText(s_.errorCount) +
                              "  ByteKeep =" + signedText(packet.lastIndex) +
                              "\nCnt=" + signedText(packet.lastIndex) + "  ";
        // The first six packet bytes are listed, with absent ones shown as 0.
        for (std::size_t i = 0; i < kDetailBytes; ++i)
            details += (i > 0 ? "  " : "") + signedText(byteAt(packet.data, i));
        dialogs.inform(cp1252ToUtf8(details) + "\n\n" + s_.errorTrail);
    }

    void setUp() {
        if (s_.secondGeneration)
            setUpSecondGeneration();
        else
            setUpFirstGeneration();
    }

    void setUpSecondGeneration() {
        UserDialogs& dialogs = s_.link.dialogs();
        // Shown at most once per session; the channel is still set up and downloaded.
        if (p_.corrupted && !s_.preambleWarningShown) {
            s_.preambleWarningShown = true;
            dialogs.inform("Preamble to this channel looks corrupted.  You may have to Force a "
                           "Reconfiguration of the Korvalog II box.\n\nSample:  " +
                           cp1252ToUtf8(p_.sample) + "\n\nBuffer:  " + cp1252ToUtf8(text_));
        }
        DatHeaderV2& h = s_.header.v2;
        // The channel's data starts at the next byte of the file, counted from 1.
        const auto start = static_cast<std::int32_t>(s_.file.position() + 1);
        // Half-even rounding: a tick rate of 2.5 is stored as 2 and 3.5 as 4.
        const auto freq = static_cast<std::int32_t>(roundHalfEven(p_.tickRate));
        const auto clock = static_cast<std::int32_t>(p_.clock);
        const std::string number = ", Channel" + signedText(channel_);
        auto enter = [&](auto& slots) {
            // A channel number outside the arrays sets no slot, but the transfer continues.
            if (channel_ < 1 || channel_ > static_cast<int>(slots.Strt.size())) return;
            const auto k = static_cast<std::size_t>(channel_ - 1);
            slots.Strt[k] = start;
            slots.Freq[k] = freq;
            slots.Clock[k] = clock;
        };
        switch (p_.kind) {
        case PreambleKind::EngineRpm:
        case PreambleKind::Rpm: {
            enter(h.rpm);
            const bool valid = channel_ >= 1 && channel_ <= static_cast<int>(h.rpm.PPR.size());
            // The pulses per revolution come from the header's entry for this channel, or 0 when
            // the channel is out of range.
            numerator_ = conversionNumerator(p_, true, valid ? h.rpm.PPR[channel_ - 1] : 0);
            status(p_.kind == PreambleKind::EngineRpm ? "Engine RPM Data" + number
                                                      : "RPM Data" + number);
            break;
        }
        case PreambleKind::Analog:
            enter(h.analog);
            // A thermocouple sampled with a4 of 8 has each word written 8 / divisor times: choice
            // 0 writes 8 copies and choice 2 writes 2.
            if (p_.thermocouple && p_.a4 == 8 && s_.rateChoice >= 0 && s_.rateChoice <= 2)
                repeats_ = 8 / kRateDivisors[s_.rateChoice] - 1;
            status("Analog Data" + std::string(p_.thermocouple ? " (T/C)" : "") + number);
            break;
        case PreambleKind::Switch:
            // Switch channels share the analog slots.
            enter(h.analog);
            status("Switch Data" + number);
            break;
        case PreambleKind::Timer:
            if (channel_ >= 1 && channel_ <= static_cast<int>(h.timerStrt.size()))
                h.timerStrt[static_cast<std::size_t>(channel_ - 1)] = start;
            // Timer counts become per-sample values through TimerSamples at the preamble's count
            // rate.
            timerSamples_.emplace(p_.countRate);
            status("Timer Data" + number);
            break;
        default:
            // An unknown kind sets no header slot and stores its data as zeros; this warning shows
            // once per session.
            if (!s_.configWarningShown) {
                s_.configWarningShown = true;
                dialogs.inform(
                    "The configuration of your Korvalog II box appears to be corrupted.  The "
                    "program will continue downloading this data set, but it is likely to be "
                    "unusable.\n\nTo correct this problem, go into the Korvalog specs (at top of "
                    "the main screen), click on Korva Log II Options, then click on Force a "
                    "Reconfiguration of the Korvalog II.");
            }
            break;
        }
        // Assigned rather than combined, unlike the first generation's flags.
        s_.channelFlags = 1;
    }

    void setUpFirstGeneration() {
        DatHeaderV1& h = s_.header.v1;
        if (p_.kind == PreambleKind::LapTimer) {
            s_.channelFlags |= channel_flag::LapTimer;
            status("Getting lap timer data");
            // Lap records left from an earlier lap channel are discarded.
            s_.lapRecords.clear();
            // The lap timer counts with channel 2's clock; a logger without one has only the
            // engine's.
            laps_.emplace(h.Clock2 > 0 ? h.Clock2 : h.Clock1);
            // The lap timer has no rate of its own, so FreqHz3 gets the no-reading mark.
            h.FreqHz3 = kNoReading;
            return;
        }
        // Used by skipped() to drop the start of the first packet.
        skipRate_ = p_.samplesPerSecond;
        const auto rate =
            static_cast<std::int16_t>(std::clamp(p_.samplesPerSecond, -32768.0, 32767.0));
        const auto clock = static_cast<std::int32_t>(p_.clock);
        double ppr = 0;
        switch (p_.slot) {
        case kEngineSlot:
            h.FreqHz1 = rate, h.Clock1 = clock, ppr = h.EnginePPR;
            s_.channelFlags |= channel_flag::Engine;
            break;
        case kAxleSlot:
            h.FreqHz2 = rate, h.Clock2 = clock, ppr = h.PPR[0];
            s_.channelFlags |= channel_flag::Axle;
            break;
        case kWheelSlot:
            h.FreqHz3 = rate, h.Clock3 = clock, ppr = h.PPR[1];
            s_.channelFlags |= channel_flag::Wheel;
            break;
        default:
            // Analog channels, and any preamble with no recognised word, write the axle's
            // frequency and clock fields and use the third PPR entry.
            h.FreqHz2 = rate, h.Clock2 = clock, ppr = h.PPR[2];
            s_.channelFlags |= channel_flag::Analog;
            break;
        }
        numerator_ = conversionNumerator(p_, false, ppr);
        status(p_.slot == kEngineSlot ? "Getting Engine RPM data"
                                      : "Getting Channel" + signedText(p_.slot) + " data");
    }

    void status(const std::string& text) { s_.view.showStatus(kStatusChannel, text); }

    // The first data packet starts with samples from before the recording settled.
    bool skipped(std::size_t index, bool firstPacket) const {
        // Applies only to the first packet: with skipRate_ 100 and two-byte pairs, offsets 0 to
        // 200 are dropped, which is 101 samples.
        return firstPacket && static_cast<double>(index) / 2 <= skipRate_;
    }

    void put(std::string& out, std::int16_t value) {
        // Each value is written repeats_ + 1 times and counted that many times; last_ keeps it for
        // padding.
        for (int i = 0; i <= repeats_; ++i)
            appendWord(out, value);
        samples_ += 1 + repeats_;
        last_ = value;
    }

    // Converts one packet; an incomplete pair or group waits for the next packet.
    bool store(const std::string& data, bool firstPacket) {
        // Bytes left from the previous packet come first, and a partial unit is kept for the next
        // one: seven bytes in two-byte pairs convert six and carry one. Bytes still carried when
        // the count runs out are never written.
        std::string bytes = carry_ + data;
        const std::size_t unit = p_.kind == PreambleKind::Switch ? 1 : timer() ? 4 : 2;
        const std::size_t whole = bytes.size() / unit * unit;
        carry_ = bytes.substr(whole);
        std::string out;
        for (std::size_t i = 0; i < whole; i += unit) {
            const std::string_view piece(bytes.data() + i, unit);
            // Lap pieces go to the recorder and write nothing to the file. Timer pieces are
            // handled before skipped() is checked, so no timer sample is dropped.
            if (laps_) {
                laps_->add(piece, s_.lapRecords);
            } else if (timerSamples_) {
                std::uint32_t count = 0;
                // Four little-endian bytes are combined into one count.
                for (std::size_t b = 4; b-- > 0;)
                    count = count << 8 | byteAt(piece, b);
                appendSingle(out, timerSamples_->next(count));
                ++samples_;
            } else if (skipped(i, firstPacket)) {
                continue;
            } else if (p_.kind == PreambleKind::Switch) {
                put(out, storedSwitch(byteAt(piece, 0), channel_));
            } else if (p_.kind == PreambleKind::None) {
                // An unrecognised kind stores one zero word for each pair.
                put(out, 0);
            } else {
                put(out, storedWord(byteAt(piece, 0), byteAt(piece, 1), isRpmKind(p_.kind),
                                    s_.secondGeneration, numerator_));
            }
        }
        return write(out);
    }

    bool write(const std::string& bytes) {
        // An empty output, such as from lap packets, succeeds without touching the file.
        if (bytes.empty() || s_.file.write(bytes)) return true;
        return fail("The downloaded data could not be written: " + s_.file.error().errorText);
    }

    bool finish() {
        if (s_.secondGeneration) {
            finishSecondGeneration();
            return true;
        }
        if (laps_) return writeLapChannel();
        DatHeaderV1& h = s_.header.v1;
        // Other first-generation channels are fitted to EngPts, so the engine channel must be
        // transferred earlier in the session; otherwise they are fitted to whatever EngPts already
        // holds.
        if (p_.slot == kEngineSlot) {
            h.EngPts = static_cast<std::int32_t>(samples_);
        } else if (!fitToEngine()) {
            return false;
        }
        // The channel count comes from every flag gathered so far in the session.
        h.Channels = static_cast<std::int16_t>(firstGenChannelCount(s_.channelFlags));
        return true;
    }

    void finishSecondGeneration() {
        DatHeaderV2& h = s_.header.v2;
        const auto count = static_cast<std::int32_t>(samples_);
        const auto k = static_cast<std::size_t>(channel_ - 1);
        // channel_ is checked before k, so a channel below 1, whose k wraps around, writes
        // nothing.
        auto within = [&](const auto& array) { return channel_ >= 1 && k < array.size(); };
        switch (p_.kind) {
        case PreambleKind::EngineRpm:
        case PreambleKind::Rpm:
            if (within(h.rpm.NumPts)) h.rpm.NumPts[k] = count;
            break;
        case PreambleKind::Analog:
        case PreambleKind::Switch:
            if (within(h.analog.NumPts)) h.analog.NumPts[k] = count;
            break;
        case PreambleKind::Timer:
            if (within(h.timerNumPts)) h.timerNumPts[k] = count;
            break;
        default:
            break;
        }
    }

    // Every first-generation block is as long as the engine's: a short one is padded with its
    // last value, a long one cut.
    bool fitToEngine() {
        DatHeaderV1& h = s_.header.v1;
        const std::int64_t engine = h.EngPts;
        if (samples_ > engine) {
            // Too long: the write position moves back two bytes per extra sample, so 1010 samples
            // against an engine's 1000 moves it back 20 bytes.
            s_.file.seek(s_.file.position() - 2 * (samples_ - engine));
        } else {
            // Too short: the block is padded with the last stored value, or with -99 when the
            // channel had none, in pieces of 4096 samples.
            const std::int16_t pad = samples_ > 0 ? last_ : kNoReading;
            for (std::int64_t left = engine - samples_; left > 0; left -= kPadPiece) {
                std::string out;
                for (std::int64_t i = 0; i < std::min(left, kPadPiece); ++i)
                    appendWord(out, pad);
                if (!write(out)) return false;
            }
        }
        // Both counts are set to the engine's length whichever channel this was.
        h.AxlePts = h.WheelPts = h.EngPts;
        return true;
    }

    bool writeLapChannel() {
        DatHeaderV1& h = s_.header.v1;
        // Lap groups beyond 32767 are capped to fit the header field.
        h.Laps = static_cast<std::int16_t>(std::min(laps_->groups(), 32767));
        const std::int64_t engine = h.EngPts;
        // The header's start byte counts from 1, while readAt takes an offset from 0.
        const std::int64_t engineStart = std::int64_t{h.DataStartByteCh1} - 1;
        const MissingEngineSample missingFrom = [&](std::int64_t from) {
            return missingEngineSample(engineStart, from, engine);
        };
        const std::vector<LapMark> marks = lapMarks(s_.lapRecords, engine, h.FreqHz1, missingFrom);
        auto mark = marks.begin();
        // The walk through the marks advances only on a match, so it needs them in ascending
        // sample order; every unmarked sample is written as 0.
        for (std::int64_t first = 0; first < engine; first += kPadPiece) {
            std::string out;
            for (std::int64_t i = first; i < std::min(engine, first + kPadPiece); ++i) {
                const bool marked = mark != marks.end() && mark->sample == i;
                appendWord(out, marked ? mark->value : 0);
                if (marked) ++mark;
            }
            if (!write(out)) return false;
        }
        h.WheelPts = h.EngPts;
        h.Channels = static_cast<std::int16_t>(firstGenChannelCount(s_.channelFlags));
        return true;
    }

    // Finds the first engine sample at or after `from`, counted from 1, that holds -99, reading
    // the engine block in pieces: starting at 1 with 5000 samples, it reads samples 1-4096 and
    // then 4097-5000.
    std::optional<std::int64_t> missingEngineSample(std::int64_t engineStart, std::int64_t from,
                                                    std::int64_t engine) {
        for (std::int64_t first = from; first <= engine; first += kPadPiece) {
            const std::int64_t count = std::min(kPadPiece, engine - first + 1);
            const std::string bytes =
                s_.file.readAt(engineStart + 2 * (first - 1), static_cast<std::size_t>(2 * count));
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
                const auto value =
                    static_cast<std::int16_t>(byteAt(bytes, i) | byteAt(bytes, i + 1) << 8);
                if (value == kNoReading) return first + static_cast<std::int64_t>(i / 2);
            }
            // A short read means the file has ended, so later pieces are not tried.
            if (bytes.size() < static_cast<std::size_t>(2 * count)) break;
        }
        return std::nullopt;
    }

    DownloadSession& s_;
    std::uint8_t command_;
    int channel_;
    std::string text_;
    ChannelPreamble p_;
    // Set by conversionNumerator for RPM and first-generation channels and passed to storedWord;
    // it stays 0 for other second-generation kinds.
    std::int64_t numerator_ = 0;
    int repeats_ = 0;
    double skipRate_ = 0; // second generation: only the first sample is dropped
    std::optional<TimerSamples> timerSamples_;
    std::optional<LapRecorder> laps_;
    // Bytes of an incomplete unit, held for the next packet.
    std::string carry_;
    // Samples written, counting repeats; finish records this in the header.
    std::int64_t samples_ = 0;
    std::int16_t last_ = 0;
};

} // namespace

bool transferChannel(DownloadSession& session, std::uint8_t command, int channel) {
    // A fresh transfer is built for each channel, so only the session carries state from one
    // channel to the next.
    return ChannelTransfer(session, command, channel).run();
}

} // namespace kvl
