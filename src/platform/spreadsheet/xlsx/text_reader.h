#pragma once

#include <string>

#include "platform/spreadsheet/model/strings.h"
#include "platform/spreadsheet/xlsx/xml_stream.h"

namespace ledgerbridge::spreadsheet::xlsx {

/// Reads what stands inside one shared or inline string. The runs of a rich text are kept as their XML.
class TextReader final : public XmlHandler {
public:
    TextReader(model::StringTable& strings, Budget& budget) : strings_(strings), budget_(budget) {}

    void Start(const char* name, Attributes attributes) override;
    void End(const char* name) override;
    void Text(std::string_view piece) override;

    /// Adds the text to the table, and is ready for the next.
    model::TextId Finish();

private:
    void BeginRuns();

    model::StringTable& strings_;
    Budget& budget_;
    std::string text_;
    std::string runs_;
    bool rich_ = false;
    bool inText_ = false;
    bool inPhonetics_ = false;
    /// How deep inside an element of another namespace, which is passed over.
    int foreignDepth_ = 0;
};

/// Reads the shared strings into an empty table, where each then has its own index as its id.
class SharedStringsReader final : public XmlHandler {
public:
    SharedStringsReader(model::StringTable& strings, Budget& budget) : text_(strings, budget) {}

    void Start(const char* name, Attributes attributes) override;
    void End(const char* name) override;
    void Text(std::string_view piece) override { text_.Text(piece); }

private:
    TextReader text_;
    int depth_ = 0;
    bool inItem_ = false;
};

}  // namespace ledgerbridge::spreadsheet::xlsx
