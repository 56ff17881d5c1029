/*
 * Collects one string from XML events, as plain text in text_ and, once a run or phonetic element
 * turns up, also as markup in runs_. Start and End keep the flags by which Text sorts each piece,
 * and Finish stores the result and clears the buffers. SharedStringsReader passes on what lies
 * inside an item and calls Finish at its end.
 */
#include "platform/spreadsheet/xlsx/text_reader.h"

#include <cstring>

#include "platform/spreadsheet/xlsx/xml_text.h"

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

constexpr std::size_t kTextBytes = 24;
constexpr std::size_t kRunsBytes = 96;

}  // namespace

void TextReader::Start(const char* name, Attributes attributes) {
    const std::string_view element = name;
    // Below a prefixed element unprefixed children count too, so that End gets back to zero at the
    // right tag.
    if (foreignDepth_ > 0 || element.find(':') != std::string_view::npos) {
        ++foreignDepth_;
        return;
    }
    inText_ = element == "t";
    inPhonetics_ |= element == "rPh";
    if (!rich_ && (inPhonetics_ || element == "r")) BeginRuns();
    if (!rich_) return;
    CollectText(runs_, "<");
    runs_ += element;
    for (; *attributes; attributes += 2) {
        if (!std::strchr(attributes[0], ':')) AppendAttribute(runs_, attributes[0], attributes[1]);
    }
    runs_ += inText_ ? R"( xml:space="preserve">)" : ">";
}

/// Only now is it known that the plain text so far belongs to a rich one.
void TextReader::BeginRuns() {
    rich_ = true;
    if (text_.empty()) return;
    runs_ = R"(<t xml:space="preserve">)";
    AppendEscaped(runs_, text_);
    runs_ += "</t>";
}

void TextReader::End(const char* name) {
    if (foreignDepth_ > 0) {
        --foreignDepth_;
        return;
    }
    inText_ = false;
    if (!rich_) return;
    if (std::strcmp(name, "rPh") == 0) inPhonetics_ = false;
    runs_.append("</").append(name).append(">");
}

void TextReader::Text(std::string_view piece) {
    if (!inText_) return;
    // Phonetic readings go into the runs alone, not into the plain text.
    if (!inPhonetics_) CollectText(text_, piece);
    if (!rich_) return;
    std::string escaped;
    AppendEscaped(escaped, piece);
    CollectText(runs_, escaped);
}

model::TextId TextReader::Finish() {
    budget_.Hold(kTextBytes + 3 * text_.size());
    // Escapes look like _x000D_, so a text without an underscore needs no decoding. The runs stay
    // encoded.
    if (text_.find('_') != std::string::npos) text_ = DecodeText(text_);
    const model::TextId id = strings_.Add(text_);
    if (rich_) {
        budget_.Hold(kRunsBytes + 3 * runs_.size());
        strings_.SetRuns(id, runs_);
    }
    text_.clear();
    runs_.clear();
    rich_ = false;
    return id;
}

void SharedStringsReader::Start(const char* name, Attributes attributes) {
    // The root is depth 1 and an item depth 2, so text_ sees only depth 3 and below.
    if (++depth_ == 2) {
        inItem_ = std::strcmp(name, "si") == 0;
    } else if (inItem_) {
        text_.Start(name, attributes);
    }
}

void SharedStringsReader::End(const char* name) {
    const bool endsItem = depth_-- == 2;
    if (!inItem_) return;
    if (!endsItem) return text_.End(name);
    text_.Finish();
    inItem_ = false;
}

}  // namespace ledgerbridge::spreadsheet::xlsx
