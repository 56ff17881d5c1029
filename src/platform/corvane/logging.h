#pragma once

#include <functional>

#include "platform/lattice/cstring.h"

namespace ledgerbridge {

/// From the most to the least talkative.
enum class LogLevel { Trace = 1, Debug, Info, Warning, Error };

/// A named source of log messages; cheap to copy.
class Logger {
public:
    explicit Logger(TextView name) : name_(name) {}

    /// Writes `format` with `first` in place of "%1" and `second` in place of "%2".
    void log(LogLevel level, TextView format, TextView first = {}, TextView second = {}) const;

private:
    CString name_;
};

/// Without a sink, messages go to the standard error stream, and only when the environment variable
/// LEDGERBRIDGE_LOG names the least level wanted: trace, debug, info, warning or error, or 1 to 5.
class LoggerFactory {
public:
    using Sink = std::function<void(TextView logger, LogLevel level, TextView message)>;

    static Logger getLogger(TextView name) { return Logger(name); }

    /// Sends every message, of whatever level, to `sink`; an empty one restores the default.
    static void setSink(Sink sink);
};

}  // namespace ledgerbridge
