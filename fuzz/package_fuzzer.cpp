// Whatever the bytes, unpacking them as a project package or a zip writes nothing outside the target folder.

#include <cstdint>
#include <cstdlib>
#include <tuple>

#include "platform/crateline/package.h"
#include "platform/lattice/files.h"
#include "platform/lattice/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ledgerbridge;
    const WorkingFolder folder;
    const CString archive = folder.Path() + L"archive";
    // Two levels down, so that an entry named `../x` or `../../x` would still land in the working
    // folder, where the scan below sees it. The closing slash keeps a sibling such as `two/deeper`
    // from matching the prefix.
    const CString target = folder.Path() + L"two/deep/";
    if (!WriteFileBytes(archive, {reinterpret_cast<const char*>(data), size})) std::abort();

    const auto visitor = Crateline::CreateFileVisitor();
    // Refusing the bytes is a valid outcome, so both results are dropped.
    std::ignore = visitor->Open(archive) && visitor->ExtractAll(target);
    std::ignore = CLiteUnzipWrapper(archive, target, 1 << 20).UnzipAll();

    for (const CString& file : CFileToolkit::ReadDirectory(folder.Path(), CFileToolkit::Depth::Recursive)) {
        if (file != archive && !file.StartsWith(target)) std::abort();
    }
    return 0;
}
