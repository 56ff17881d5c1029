#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lattice/cstring.h"

// Project files are tar packages. A package is refused as a whole when it is damaged or cut short, when an
// entry is absolute, climbs with ".." or is anything but a file or folder, or when it unpacks to too much.

namespace ledgerbridge {

/// Reads single entries of a package.
class IFilePackageEx {
public:
    virtual ~IFilePackageEx() = default;

    /// False for a package that is refused; it then has no entries.
    [[nodiscard]] virtual bool AttachFile(TextView path) = 0;
    virtual bool FindEntry(TextView name) const = 0;
    /// The names of its files, in name order.
    virtual std::vector<CString> EntryNames() const = 0;
    /// The bytes of an entry, when the package has it.
    virtual std::optional<std::string> ReadEntry(TextView name) const = 0;
    virtual void CloseFile() = 0;
};

/// Unpacks a whole package.
class IPwProjectFileVisitor {
public:
    virtual ~IPwProjectFileVisitor() = default;

    /// False for a package that is refused; nothing of it can then be extracted.
    [[nodiscard]] virtual bool Open(TextView path) = 0;
    /// Writes the package's files into `folder`, replacing files of the same name.
    [[nodiscard]] virtual bool ExtractAll(TextView folder) = 0;
    virtual void Close() = 0;
    /// Why the last `Open` or `ExtractAll` failed, as a text for the user.
    virtual CString GetErrorText() const = 0;
};

namespace Package {

std::unique_ptr<IFilePackageEx> PACKAGEAPI_NewTarFilePackage();

}  // namespace Package

namespace Crateline {

std::unique_ptr<IPwProjectFileVisitor> CreateFileVisitor();

/// Writes a package of `files`, each under its own file name. A failure leaves an older file as it was.
[[nodiscard]] bool WritePackage(TextView path, const std::vector<CString>& files);

}  // namespace Crateline

}  // namespace ledgerbridge
