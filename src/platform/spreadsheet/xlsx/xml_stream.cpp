/*
 * Feeds a document to expat chunk by chunk and hands its events to an XmlHandler, without the
 * prefix that the root may use for the spreadsheet namespace. ParseXml makes one Parser per
 * document; Run pulls the bytes, and expat calls back through Call into Start, End and Text. An
 * exception from a callback waits in failure_ until expat has returned, and Run then rethrows it.
 * What expat allocates is charged to an allowance of the thread, which the Parser constructor
 * renews.
 */
#include "platform/spreadsheet/xlsx/xml_stream.h"

#include <expat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "platform/spreadsheet/xlsx/schema.h"

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

constexpr std::size_t kChunkBytes = 64 << 10;
constexpr int kMaxDepth = 200;

// Expat remembers every distinct name and buffers a tag of any length. Its allocator takes no context, hence
// an allowance per thread, renewed for each document.
constexpr std::size_t kParserAllowance = 64 << 20;
thread_local std::size_t allowance = 0;

// Charges the full new size on each call and gives nothing back for a block that is freed or
// outgrown: one that starts at 1 KB and grows to 2 KB costs 3 KB. To expat, null means that memory
// has run out.
void* Reallocate(void* block, std::size_t bytes) {
    if (bytes > allowance) return nullptr;
    allowance -= bytes;
    return std::realloc(block, bytes);
}

constexpr XML_Memory_Handling_Suite kMeteredMemory{
    [](std::size_t bytes) { return Reallocate(nullptr, bytes); }, Reallocate, std::free};

class Parser {
public:
    explicit Parser(XmlHandler& handler) : handler_(handler) {
        // Creating the parser already allocates, so the allowance, 0 on a new thread, must be
        // filled first.
        allowance = kParserAllowance;
        expat_.reset(XML_ParserCreate_MM(nullptr, &kMeteredMemory, nullptr));
        if (!expat_) throw std::bad_alloc();
        // Expat keeps this address, so the Parser must not move while it is in use.
        XML_SetUserData(expat_.get(), this);
        XML_SetElementHandler(expat_.get(), Call<&Parser::Start>, Call<&Parser::End>);
        XML_SetCharacterDataHandler(expat_.get(), Call<&Parser::Text>);
        XML_SetStartDoctypeDeclHandler(expat_.get(), Call<&Parser::RefuseDoctype>);
    }

    void Run(const ByteSource& source) {
        std::size_t fed = 0;
        for (bool done = false; !done;) {
            // An unfinished tag is scanned anew with each chunk, so chunks grow with it.
            const std::size_t room = std::max(kChunkBytes, fed - consumed_);
            auto* buffer = static_cast<char*>(XML_GetBuffer(expat_.get(), static_cast<int>(room)));
            if (!buffer) throw Damaged("an XML tag is too long");
            const std::size_t count = source({buffer, room});
            fed += count;
            done = count == 0;
            const XML_Status status = XML_ParseBuffer(expat_.get(), static_cast<int>(count), done);
            // Comes before the status check, because a stopped parser reports an error too, and
            // that would hide the handler's own exception.
            if (failure_) std::rethrow_exception(failure_);
            if (status != XML_STATUS_OK) throw Damaged(XML_ErrorString(XML_GetErrorCode(expat_.get())));
            // `fed - consumed_` is what expat has yet to finish: with 300 KB of a tag still open,
            // the next chunk has room for 300 KB. Clamping to `fed` keeps that unsigned difference
            // from wrapping.
            if (const XML_Index at = XML_GetCurrentByteIndex(expat_.get()); at > 0) {
                consumed_ = std::min(fed, static_cast<std::size_t>(at));
            }
        }
    }

private:
    /// Exceptions must not cross expat's frames.
    template <auto Method, class... Args>
    static void Call(void* data, Args... args) {
        auto& parser = *static_cast<Parser*>(data);
        // Expat may deliver a few more events after it is told to stop. The handler must not see
        // them, and the first exception must survive.
        if (parser.failure_) return;
        try {
            (parser.*Method)(args...);
        } catch (...) {
            parser.failure_ = std::current_exception();
            XML_StopParser(parser.expat_.get(), XML_FALSE);
        }
    }

    void Start(const char* name, const char** attributes) {
        if (++depth_ > kMaxDepth) throw Damaged("XML is nested too deeply");
        if (depth_ == 1) return StartRoot(name, attributes);
        handler_.Start(Unprefixed(name), attributes);
    }

    /// Makes the spreadsheet namespace the default one when the root wears a prefix for it.
    void StartRoot(const char* name, Attributes attributes) {
        // Gives "x" for "x:workbook". A name without a colon comes out whole, and the lookup of
        // "xmlns:workbook" then normally finds nothing, so the root passes unchanged.
        const std::string prefix(name, std::strcspn(name, ":"));
        const char* space = FindAttribute(attributes, "xmlns:" + prefix);
        if (!space || !FindDialect(space)) return handler_.Start(name, attributes);
        prefix_ = prefix + ':';
        std::vector<const char*> all{"xmlns", space};
        for (Attributes at = attributes; *at; at += 2) {
            // An old default declaration is dropped, as the root would otherwise carry "xmlns"
            // twice.
            if (std::strcmp(at[0], "xmlns") != 0) all.insert(all.end(), at, at + 2);
        }
        all.push_back(nullptr);
        handler_.Start(Unprefixed(name), all.data());
    }

    void End(const char* name) {
        --depth_;
        handler_.End(Unprefixed(name));
    }

    void Text(const char* text, int length) { handler_.Text({text, static_cast<std::size_t>(length)}); }

    // Called at the start of the declaration, before an entity can be declared in it.
    void RefuseDoctype(const char*, const char*, const char*, int) {
        throw Damaged("XML has a document type");
    }

    const char* Unprefixed(const char* name) const {
        const bool prefixed = !prefix_.empty() && std::strncmp(name, prefix_.c_str(), prefix_.size()) == 0;
        return prefixed ? name + prefix_.size() : name;
    }

    XmlHandler& handler_;
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> expat_{nullptr, XML_ParserFree};
    std::exception_ptr failure_;
    std::string prefix_;
    std::size_t consumed_ = 0;
    int depth_ = 0;
};

}  // namespace

const char* FindAttribute(Attributes attributes, std::string_view name) {
    for (; *attributes; attributes += 2) {
        if (attributes[0] == name) return attributes[1];
    }
    return nullptr;
}

void ParseXml(const ByteSource& source, XmlHandler& handler) {
    Parser(handler).Run(source);
}

}  // namespace ledgerbridge::spreadsheet::xlsx
