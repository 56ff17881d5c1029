// Any bytes either fail with the core exception or load as a document that saves and loads again unchanged.

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "platform/lattice/exception.h"
#include "reportdata/trpt_document.h"

namespace {

using namespace ledgerbridge;

// Loads a whole document, converts every defined field of every record to a number, and returns
// the bytes of a fresh save. The numbers are dropped, as only the conversion is exercised.
std::string LoadAndSave(const std::string& bytes) {
    CReadStream in = CReadStream::FromBytes(bytes);
    CTrptDocumentEx document;
    document.LoadFromStream(in);
    for (const CTrptRecordEx& record : document.Records()) {
        for (const tagFIELDDEF& field : document.GetFieldDefines()) record.GetFieldOfLong(field.name);
    }
    std::ostringstream saved;
    CWriteStream out(saved);
    document.SaveToStream(out);
    return std::move(saved).str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The streaming reader decides first: bytes it rejects end here. Whatever it reads to the end
    // must also load as a whole, because an exception from the calls below is not caught.
    try {
        CTrptDocumentReaderEx reader;
        reader.AttachStream(CReadStream::FromBytes(bytes));
        while (reader.getNextRecord()) continue;
    } catch (const CCoreException&) {
        return 0;
    }
    const std::string saved = LoadAndSave(bytes);
    // Compares two saves, not a save with the input, which may encode the same document
    // differently.
    if (LoadAndSave(saved) != saved) std::abort();
    return 0;
}
