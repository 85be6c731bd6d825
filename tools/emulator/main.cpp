// kvl-emulator: a logger on a pseudo-terminal, for the program, the tests and demonstrations
// without hardware.

#include "descriptor_port.hpp"
#include "emulated_logger.hpp"
#include "image_options.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kvl;
using namespace kvl::emulator;

// Printed ahead of the image options' usage for --help, and after the message when an argument is
// rejected.
constexpr const char* kUsage =
    "usage: kvl-emulator [image options] [options]\n"
    "Plays a logger on a pseudo-terminal; prints the device path on its first line.\n"
    "options:\n"
    "  --segments N         that many copies of the last segment (second generation, 1 to 15)\n"
    "  --streaming          start streaming live readings until the stop byte\n"
    "  --baud B             pace output at B/10 bytes a second (default: unpaced)\n"
    "  --corrupt-every N    every Nth packet first goes out damaged\n"
    "  --drop-every N       every Nth packet first goes out only after a NAK\n"
    "  --stall-after N      after N packets fall silent ...\n"
    "  --stall-for S        ... for S seconds\n"
    "  --hangup-after N     after N packets the device disappears\n"
    "  --garbage            noise before its first answer and each channel's packets\n"
    "  --seed N             seed of the noise\n"
    "  --link PATH          also make PATH a symbolic link to the device\n"
    "  --help               this text\n";

// `segments` stays empty without --segments, so the image keeps its own segment count.
struct Options {
    std::optional<int> segments;
    bool streaming = false;
    int baud = 0;
    FaultPlan faults;
    std::string link;
};

// Only the signal handler sets this. The loop checks it once per round and then runs the teardown
// below.
volatile sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

// Accepts only text that is wholly a base-10 long: "12" gives 12, while "12x", an empty string or
// an out-of-range value give nothing, because from_chars must use up every character without
// error.
std::optional<long> wholeNumber(const std::string& text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Empty when the arguments are right, else the reason.
std::string parseOptions(const std::vector<std::string>& args, Options& options) {
    // --streaming and --garbage take no value; every other name takes the next argument as its
    // value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--streaming") {
            options.streaming = true;
            continue;
        }
        if (name == "--garbage") {
            options.faults.garbage = true;
            continue;
        }
        if (i + 1 >= args.size()) return name + " needs a value";
        const std::string& text = args[++i];
        if (name == "--link") {
            options.link = text;
            continue;
        }
        if (name == "--stall-for") {
            char* end = nullptr;
            // strtod accepts fractions such as "1.5". The checks refuse empty text, trailing
            // characters, infinity, NaN and negative values.
            options.faults.stallSeconds = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' ||
                !std::isfinite(options.faults.stallSeconds) || options.faults.stallSeconds < 0)
                return "--stall-for needs seconds, not " + text;
            continue;
        }
        const auto value = wholeNumber(text);
        // --corrupt-every, --drop-every, --segments and --baud must be at least 1, while
        // --stall-after, --hangup-after and --seed accept 0. The ceiling of 1e9 keeps the long
        // within int before the cast.
        const int low = name == "--corrupt-every" || name == "--drop-every" ||
                                name == "--segments" || name == "--baud"
                            ? 1
                            : 0;
        if (!value || *value < low || *value > 1'000'000'000)
            return name + " needs a whole number from " + std::to_string(low) + ", not " + text;
        const int number = static_cast<int>(*value);
        if (name == "--segments")
            options.segments = number;
        else if (name == "--baud")
            options.baud = number;
        else if (name == "--corrupt-every")
            options.faults.corruptEvery = number;
        else if (name == "--drop-every")
            options.faults.dropEvery = number;
        else if (name == "--stall-after")
            options.faults.stallAfter = number;
        else if (name == "--hangup-after")
            options.faults.hangupAfter = number;
        else if (name == "--seed")
            options.faults.seed = static_cast<unsigned>(number);
        else
            return "unknown option " + name;
    }
    // A stall point needs a positive duration, and the reverse. Because "--stall-for 0" leaves
    // stallSeconds at 0, it counts as absent.
    if (options.faults.stallAfter.has_value() != (options.faults.stallSeconds > 0))
        return "--stall-after and --stall-for go together";
    return {};
}

// A first-generation logger has one segment and tells its channels in the identification.
std::string completeImage(const Options& options, LoggerImage& image) {
    // With two segments and --segments 4, segments 3 and 4 are copies of segment 2. A smaller
    // count drops segments from the end.
    if (image.segments.empty()) return "the image holds no segment";
    if (options.segments) {
        if (*options.segments > 15) return "--segments needs 1 to 15";
        image.segments.resize(static_cast<std::size_t>(*options.segments), image.segments.back());
    }
    // Checked after the resize, so --segments can make room for a later last segment. lastSegment
    // is 1-based, so it may equal the size.
    if (image.lastSegment > static_cast<int>(image.segments.size()))
        return "--last-segment is beyond the segments";
    // A first-generation image keeps only its first segment. Without a given mask, one is derived
    // from the commands 0xA0 to 0xA7: command 0xA2 sets bit 2, which is channel 3.
    if (!image.secondGeneration()) {
        image.segments.resize(1);
        if (image.channelMask == 0)
            for (const WireChannel& channel : image.segments.front().channels)
                if (channel.command >= 0xA0 && channel.command < 0xA8)
                    image.channelMask |= static_cast<std::uint8_t>(1 << (channel.command - 0xA0));
    }
    return {};
}

// The master is the emulator's end, driven through DescriptorPort. The slave is only held open,
// and the path is what gets printed and linked.
struct PseudoTerminal {
    int master = -1, slave = -1;
    std::string path;
};

// The emulator keeps a descriptor of the device open itself, so the program may close and
// reopen it between attempts without the master seeing a hang-up.
std::optional<PseudoTerminal> openPseudoTerminal(std::string& error) {
    PseudoTerminal pty;
    // grantpt and unlockpt must succeed before the slave can be opened, and ptsname gives its
    // path. On any failure the master is closed.
    pty.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    const char* name = nullptr;
    if (pty.master < 0 || ::grantpt(pty.master) != 0 || ::unlockpt(pty.master) != 0 ||
        (name = ::ptsname(pty.master)) == nullptr) {
        error = "cannot make a pseudo-terminal";
        if (pty.master >= 0) ::close(pty.master);
        return std::nullopt;
    }
    pty.path = name;
    pty.slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    // The slave's attributes are read and then set raw (no echo, line editing or character
    // translation), so bytes pass through unchanged.
    termios raw{};
    if (pty.slave < 0 || ::tcgetattr(pty.slave, &raw) != 0) {
        error = "cannot open " + pty.path;
        ::close(pty.master);
        if (pty.slave >= 0) ::close(pty.slave);
        return std::nullopt;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(pty.slave, TCSANOW, &raw);
    return pty;
}

// --help is checked before any parsing, so it wins even alongside bad arguments. Exit codes are 2
// for bad arguments, 1 for an image, device or link failure, and 0 otherwise, including after a
// requested hang-up.
int run(std::vector<std::string> args) {
    for (const std::string& arg : args)
        if (arg == "--help") {
            std::cout << kUsage << kImageOptionsUsage;
            return 0;
        }
    ImageOptions imageOptions;
    Options options;
    std::string error;
    // The image options are parsed first, and their error stands if they fail. Otherwise
    // parseOptions' reason fills `error`.
    if (!parseImageOptions(args, imageOptions, error) ||
        !(error = parseOptions(args, options)).empty()) {
        std::cerr << "kvl-emulator: " << error << "\n" << kUsage;
        return 2;
    }
    std::optional<LoggerImage> image = buildLoggerImage(imageOptions, error);
    // Discarding the image when completeImage fails lets both failures share the message below.
    if (image && !(error = completeImage(options, *image)).empty()) image.reset();
    if (!image) {
        std::cerr << "kvl-emulator: " << error << "\n";
        return 1;
    }

    std::optional<PseudoTerminal> pty = openPseudoTerminal(error);
    if (!pty) {
        std::cerr << "kvl-emulator: " << error << "\n";
        return 1;
    }
    // A symbolic link already at the path is replaced. Any other kind of file there stays, so
    // symlink fails and the emulator exits.
    if (!options.link.empty()) {
        struct stat existing {};
        if (::lstat(options.link.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode))
            ::unlink(options.link.c_str());
        if (::symlink(pty->path.c_str(), options.link.c_str()) != 0) {
            std::cerr << "kvl-emulator: cannot make the link " << options.link << "\n";
            return 1;
        }
    }
    // std::endl flushes, so a parent reading this output gets the path before the loop starts.
    std::cout << pty->path << std::endl;

    // The handler only sets the flag. The loop notices it after the current wait ends, which the
    // 200 ms bound keeps short.
    struct sigaction action {};
    action.sa_handler = onSignal;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    // The clock is declared before the logger, so it is destroyed after the logger that refers to
    // it.
    const std::unique_ptr<Clock> clock = makeSystemClock();
    DescriptorPort port(pty->master);
    EmulatedLogger logger(*image, port, *clock, options.faults, options.baud);
    if (options.streaming) logger.startStreaming();
    // A bound on each sleep so a signal that slips in before the wait ends it soon anyway.
    constexpr int kLongestWaitMs = 200;
    // Each round, service() handles input and due output; it returns false only when the hang-up
    // fault fires. The loop then sleeps until input arrives, the next output falls due, or 200 ms
    // pass.
    while (!stopRequested) {
        if (!logger.service()) {
            std::cerr << "kvl-emulator: the device hung up after " << logger.packetsSent()
                      << " packets, as asked\n";
            break;
        }
        int waitMs = kLongestWaitMs;
        // Rounded up so a due time is never undercut: 0.0123 s waits 13 ms. A time of 0 makes poll
        // return at once.
        if (const auto due = logger.secondsUntilDue())
            waitMs = std::min(waitMs, static_cast<int>(std::ceil(*due * 1000.0)));
        pollfd ready{port.fd(), POLLIN, 0};
        ::poll(&ready, 1, waitMs);
    }
    // The teardown runs both after a signal and after a hang-up. The link is removed only here.
    port.close();
    ::close(pty->slave);
    if (!options.link.empty()) ::unlink(options.link.c_str());
    return 0;
}

} // namespace

// The program name is dropped; only the arguments reach run.
int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv + 1, argv + argc));
}
