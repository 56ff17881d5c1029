#include "platform/corvane/logging.h"

#include <array>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <utility>

#include "platform/lattice/convert.h"

namespace ledgerbridge {

namespace {

constexpr std::array<TextView, 5> kLevelNames = {L"trace", L"debug", L"info", L"warning", L"error"};

TextView NameOf(LogLevel level) {
    return kLevelNames.at(static_cast<std::size_t>(level) - 1);
}

std::optional<LogLevel> LeastLevelWanted() {
    const char* variable = std::getenv("LEDGERBRIDGE_LOG");
    if (!variable) return std::nullopt;
    const CString wanted = CString::FromUtf8(variable);
    for (int number = 1; number <= std::ssize(kLevelNames); ++number) {
        const auto level = static_cast<LogLevel>(number);
        if (wanted.EqualsNoCase(NameOf(level)) || wanted == DataConvert::Long2Text(number)) return level;
    }
    return std::nullopt;
}

/// Never destroyed: a bundle that is still loaded at exit logs its detach after the statics have gone.
LoggerFactory::Sink& InstalledSink() {
    static auto* const sink = new LoggerFactory::Sink;
    return *sink;
}

/// One pass, so that a placeholder inside an argument stays as it is.
CString FillPlaceholders(TextView format, TextView first, TextView second) {
    CString message;
    while (!format.empty()) {
        if (format.starts_with(L"%1") || format.starts_with(L"%2")) {
            message += format[1] == L'1' ? first : second;
            format.remove_prefix(2);
        } else {
            message += format.front();
            format.remove_prefix(1);
        }
    }
    return message;
}

}  // namespace

void Logger::log(LogLevel level, TextView format, TextView first, TextView second) const {
    if (const auto& sink = InstalledSink()) {
        sink(name_, level, FillPlaceholders(format, first, second));
    } else if (const auto least = LeastLevelWanted(); least && level >= *least) {
        std::cerr << CString(NameOf(level)) + L" " + name_ + L": " + FillPlaceholders(format, first, second)
                  << '\n';
    }
}

void LoggerFactory::setSink(Sink sink) {
    InstalledSink() = std::move(sink);
}

}  // namespace ledgerbridge
