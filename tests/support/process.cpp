#include "support/process.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "host/installation.h"
#include "platform/lattice/exception.h"

namespace ledgerbridge::test {
namespace {

using std::chrono::microseconds;

microseconds Duration(const timeval& time) {
    return std::chrono::seconds(time.tv_sec) + microseconds(time.tv_usec);
}

[[noreturn]] void BecomeProgram(std::vector<char*>& argv, const Fate& fate) {
    const rlimit limit{fate.fileSizeLimit, fate.fileSizeLimit};
    if (fate.fileSizeLimit != RLIM_INFINITY) setrlimit(RLIMIT_FSIZE, &limit);
    const int nowhere = open("/dev/null", O_RDWR);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nowhere, stream);
    execv(argv.front(), argv.data());
    _exit(127);
}

}  // namespace

ProcessResult RunProgram(const std::vector<CString>& words, const Fate& fate) {
    std::vector<std::string> line = {host::InstalledPath(L"bin/ledgerbridge").ToUtf8()};
    for (const CString& word : words) line.push_back(word.ToUtf8());
    std::vector<char*> argv;
    for (std::string& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);

    malloc_trim(0);  // A child's peak memory counts from what its parent holds at the fork.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) throw CCoreException(L"cannot start a process");
    if (child == 0) BecomeProgram(argv, fate);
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

}  // namespace ledgerbridge::test
