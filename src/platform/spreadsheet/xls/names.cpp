/*
 * Moves defined names between the file's records and the model. ReadName adds one entry for each
 * record with its formula still packed, DecodeNames turns these into formulas once all names are
 * present, and WriteNames writes them back in the same order. Formulas refer to a name by its
 * position, so a name that cannot be read, or whose formula cannot be encoded, is replaced and not
 * left out.
 */
#include "platform/spreadsheet/xls/names.h"

#include "platform/spreadsheet/xls/tokens.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

// A name begins with flags and the key of a macro. The model keeps both as the formula's options.
constexpr std::size_t kOptionsSize = 3;
constexpr Bits<u16> kHidden{0, 0x0001};
constexpr Bits<u16> kBuiltIn{0, 0x0020};

/// The file has one character, the index, in place of these.
constexpr std::string_view kBuiltInNames[] = {
    "_xlnm.Consolidate_Area", "_xlnm.Auto_Open", "_xlnm.Auto_Close",    "_xlnm.Extract",
    "_xlnm.Database",         "_xlnm.Criteria",  "_xlnm.Print_Area",    model::kPrintTitles,
    "_xlnm.Recorder",         "_xlnm.Data_Form", "_xlnm.Auto_Activate", "_xlnm.Auto_Deactivate",
    "_xlnm.Sheet_Title",      kFilterRangeName};

void WriteName(RecordWriter& out, const model::DefinedName& name, const FormulaScope& scope) {
    std::string options = name.formula.options;
    // A new name may have no options yet; the missing bytes become zero, so the flags below have a
    // place to go.
    options.resize(kOptionsSize);
    kHidden.Set(options, name.hidden);

    std::string spelling = name.name;
    const auto builtIn =
        std::ranges::find_if(kBuiltInNames, [&](auto known) { return spelling.starts_with(known); });
    if (builtIn != std::end(kBuiltInNames)) {
        // Only the matched beginning is replaced: "_xlnm.Print_Area" becomes the single character
        // 6, and anything after it stays.
        spelling.replace(0, builtIn->size(), 1, static_cast<char>(builtIn - kBuiltInNames));
        kBuiltIn.Set(options, true);
    }
    const EncodedText text(spelling);
    Require(text.length() <= 0xFF, "a name fits its record");

    const FormulaSite site{FormulaKind::Name, name.sheet};
    std::optional<Tokens> tokens = Encode(name.formula, site, scope);
    // A formula that cannot be encoded becomes "#REF!"; an empty one gets no tokens.
    if (!tokens && !name.formula.text.empty())
        tokens = Encode({std::string(kDeletedReference.name)}, site, scope);
    if (!tokens) tokens.emplace();
    out.Put(RecordId::Name, options, u8(text.length()), u16(tokens->code.size()), u16{0},
            u16(name.sheet.value_or(-1) + 1), u32{0}, text.flags(), text.characters(), tokens->code,
            tokens->data);
}

model::DefinedName ParseName(const Record& record, std::size_t sheetCount) {
    const std::string body = record.Joined();
    FieldReader in(body);
    model::DefinedName name;
    name.formula.options = in.ReadBytes(kOptionsSize);
    name.hidden = kHidden.Get(body);
    const std::size_t length = in.Read<u8>();
    const u16 codeSize = in.Read<u16>();
    in.Skip(sizeof(u16));
    // 0 means no particular sheet and 1 the first; a number past the last sheet is treated like 0.
    // The sheets must therefore be known before the names are read.
    if (const u16 number = in.Read<u16>(); number >= 1 && number <= sheetCount) name.sheet = number - 1;
    in.Skip(sizeof(u32));  // The lengths of a macro's help texts, which are not kept.

    name.name = in.ReadText(length);
    // This must come before front(), which needs at least one character.
    Require(length > 0, "a name has characters");
    if (kBuiltIn.Get(body) && u8(name.name.front()) < std::size(kBuiltInNames)) {
        name.name.replace(0, 1, kBuiltInNames[u8(name.name.front())]);
    }
    // A size larger than what is left is taken as 0, so Unpack is not told of bytes that are
    // absent.
    name.formula.encoded = Bytes(u16(codeSize <= in.rest().size() ? codeSize : 0), in.rest());
    return name;
}

}  // namespace

void ReadName(const Record& record, model::Workbook& book) {
    // Formulas count the names, so a damaged one must keep its place.
    model::DefinedName name{.name = "_Damaged" + std::to_string(book.names.size()),
                            .formula = {.encoded = Tokens{}.Packed()},
                            .hidden = true};
    ReadIfSound([&] { name = ParseName(record, book.sheets.size()); });
    book.names.push_back(std::move(name));
}

void DecodeNames(model::Workbook& book, FormulaDecoder& decoder) {
    for (model::DefinedName& name : book.names) {
        model::Formula formula =
            decoder.Decode(Tokens::Unpack(name.formula.encoded), {FormulaKind::Name, name.sheet});
        // Decoding gives a new formula, so the options are carried over before the old one is
        // overwritten.
        formula.options = std::move(name.formula.options);
        name.formula = std::move(formula);
    }
}

void WriteNames(RecordWriter& out, const FormulaScope& scope) {
    for (const model::DefinedName& name : scope.book().names) WriteName(out, name, scope);
}

}  // namespace ledgerbridge::spreadsheet::xls
