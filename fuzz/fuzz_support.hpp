#pragma once
// What every fuzz target shares: a program folder of its own for the process, dialogs that
// decline every question, and the input turned into files the way the readers find them.

#include "formats/raw_header.hpp"
#include "library/workspace.hpp"
#include "platform/declining_dialogs.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace kvl::fuzz {

// The process's temporary program folder ($TMPDIR, else /dev/shm, else /tmp), made on first use
// and removed when the process ends normally.
const std::filesystem::path& programFolder();

// A fresh workspace on that folder for one input, so no state carries over between inputs.
struct FuzzWorkspace {
    explicit FuzzWorkspace(ApplicationType type = ApplicationType::DragRacing)
        : ws(type, programFolder(), dialogs) {}
    DecliningDialogs dialogs;
    Workspace ws;
};

std::string_view asText(const uint8_t* data, std::size_t size);

// Writes `bytes` to `path`, making its folders; aborts when it cannot (the fuzzer must not go on
// feeding a reader a stale file).
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// Writes `bytes` to the program folder's file `relative` (a stored name such as "CALC\graph.CLC"),
// found the way the readers find it.
void writeProgramFile(const Workspace& ws, std::string_view relative, std::string_view bytes);

// Where one input becomes two files: the bytes before the first kFileSeparator and those after
// it; `hasSecond` is false when there is no separator.
inline constexpr char kFileSeparator = '\0';
struct SplitInput {
    std::string_view first, second;
    bool hasSecond = false;
};
SplitInput splitInput(std::string_view input);

// The run-index target's input starts with kRunHeaderBytes that describe the recording:
// byte 0 the generation (bit 0) and second-generation layout ((byte >> 1) % 3); byte 1 Channels;
// bytes 2-7 FreqHz1-3; bytes 8-19 EngPts, AxlePts, WheelPts, which a second-generation header
// takes as NumPts, Freq and Clock of RPM slot 1.
inline constexpr std::size_t kRunHeaderBytes = 20;
RawHeader runHeaderOf(std::string_view prefix); // prefix.size() >= kRunHeaderBytes
std::string runHeaderPrefix(const RawHeader& header);

} // namespace kvl::fuzz
