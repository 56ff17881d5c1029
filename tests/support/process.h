#pragma once

#include <sys/resource.h>

#include <chrono>
#include <optional>
#include <vector>

#include "platform/lattice/cstring.h"

namespace ledgerbridge::test {

/// What befalls a process.
struct Fate {
    std::optional<std::chrono::microseconds> killAfter;
    /// No file can grow beyond this many bytes, as on a disk that fills up.
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

struct ProcessResult {
    /// Nothing when a signal ended the process.
    std::optional<int> status;
    std::chrono::microseconds elapsed;
    std::chrono::microseconds processorTime;
    long peakKilobytes;
};

/// Runs the built `ledgerbridge` program, without input and with its output dropped.
ProcessResult RunProgram(const std::vector<CString>& words, const Fate& fate = {});

/// What the program printed, and how it ended.
struct ProgramOutput {
    std::optional<int> status;
    CString out;
    CString err;
};

/// Runs the built program as `RunProgram` does, and keeps what it prints.
ProgramOutput RunProgramPrinting(const std::vector<CString>& words);

}  // namespace ledgerbridge::test
