#pragma once

#include <QString>

#include "platform/lattice/cstring.h"

namespace ledgerbridge::host {

inline QString ToQt(TextView text) {
    return QString::fromWCharArray(text.data(), std::ssize(text));
}

inline CString FromQt(const QString& text) {
    return text.toStdWString();
}

}  // namespace ledgerbridge::host
