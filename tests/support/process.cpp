/*
 * Runs the installed program as a child process and reports how it ended and what it used. Both
 * public functions go through `Run`, which prepares the arguments, forks, lets the child become
 * the program in `BecomeProgram`, kills it after a delay if its fate says so, and collects status
 * and usage with `wait4`. Printed output goes to unlinked scratch files that are read after the
 * child has ended, so the child never waits for a reader as it could with a pipe.
 */
#include "support/process.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "host/installation.h"
#include "platform/lattice/exception.h"

namespace ledgerbridge::test {
namespace {

using std::chrono::microseconds;

microseconds Duration(const timeval& time) {
    return std::chrono::seconds(time.tv_sec) + microseconds(time.tv_usec);
}

/// Where the child's output goes: -1 for nowhere.
struct Streams {
    int out = -1;
    int err = -1;
};

// Runs in the forked child and must not return, or a second copy of the test would go on. `argv`
// has to end with a null pointer, as `execv` demands.
[[noreturn]] void BecomeProgram(std::vector<char*>& argv, const Fate& fate, const Streams& streams) {
    // The limit outlives `execv`. A write beyond it raises SIGXFSZ, which ends a process that
    // neither handles nor ignores it; otherwise the write fails with EFBIG.
    const rlimit limit{fate.fileSizeLimit, fate.fileSizeLimit};
    if (fate.fileSizeLimit != RLIM_INFINITY) setrlimit(RLIMIT_FSIZE, &limit);
    const int nowhere = open("/dev/null", O_RDWR);
    dup2(nowhere, STDIN_FILENO);
    dup2(streams.out < 0 ? nowhere : streams.out, STDOUT_FILENO);
    dup2(streams.err < 0 ? nowhere : streams.err, STDERR_FILENO);
    execv(argv.front(), argv.data());
    // Reached only when `execv` fails. `_exit` skips the exit handlers and the buffered output
    // copied from the parent.
    _exit(127);
}

/// A file that is removed when it is closed, for a child's output.
class ScratchFile {
public:
    ScratchFile() {
        std::string name = (std::filesystem::temp_directory_path() / "output-XXXXXX").string();
        descriptor_ = mkstemp(name.data());
        if (descriptor_ < 0) throw CCoreException(L"cannot make a file for a program's output");
        // The open descriptor keeps the nameless file alive, and the system frees it at the last
        // close, even after a crash.
        unlink(name.c_str());
    }
    ~ScratchFile() { close(descriptor_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    int descriptor() const { return descriptor_; }
    CString Text() const {
        std::string bytes;
        char piece[4096];
        // The child wrote through a duplicate that shares this file offset, so reading would
        // otherwise begin at the end of its output.
        lseek(descriptor_, 0, SEEK_SET);
        for (ssize_t size; (size = read(descriptor_, piece, sizeof piece)) > 0;) bytes.append(piece, size);
        return CString::FromUtf8(bytes);
    }

private:
    int descriptor_;
};

ProcessResult Run(const std::vector<CString>& words, const Fate& fate, const Streams& streams) {
    std::vector<std::string> line = {host::InstalledPath(L"bin/ledgerbridge").ToUtf8()};
    for (const CString& word : words) line.push_back(word.ToUtf8());
    // The pointers lead into the strings of `line`, so `line` must be complete before the first is
    // taken and must outlive the fork.
    std::vector<char*> argv;
    for (std::string& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);

    malloc_trim(0);  // A child's peak memory counts from what its parent holds at the fork.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) throw CCoreException(L"cannot start a process");
    if (child == 0) BecomeProgram(argv, fate, streams);
    // A child that has already ended stays a zombie until `wait4`, so its number cannot have
    // passed to another process. `elapsed` then includes the whole delay, even if the program
    // finished earlier.
    if (fate.killAfter) {
        std::this_thread::sleep_for(*fate.killAfter);
        kill(child, SIGKILL);
    }

    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {
        .status = WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt,
        .elapsed = std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - start),
        .processorTime = Duration(usage.ru_utime) + Duration(usage.ru_stime),
        .peakKilobytes = usage.ru_maxrss,
    };
}

}  // namespace

ProcessResult RunProgram(const std::vector<CString>& words, const Fate& fate) {
    return Run(words, fate, {});
}

ProgramOutput RunProgramPrinting(const std::vector<CString>& words) {
    const ScratchFile out;
    const ScratchFile err;
    const ProcessResult result = Run(words, {}, {.out = out.descriptor(), .err = err.descriptor()});
    return {.status = result.status, .out = out.Text(), .err = err.Text()};
}

}  // namespace ledgerbridge::test
