#include <unistd.h>

#include <csignal>
#include <iostream>

#include "host/cli/command_line.h"

int main(int argc, char** argv) {
    using namespace ledgerbridge;

    // A file size limit is then a failed write, which is reported and cleaned up, like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);

    std::vector<CString> words;
    for (int i = 1; i < argc; ++i) words.push_back(CString::FromUtf8(argv[i]));
    return host::RunCommandLine(words, {std::cout, std::cerr, isatty(STDIN_FILENO) ? &std::cin : nullptr});
}
