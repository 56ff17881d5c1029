// A tender made from a bid lists what the owner purchases; those records lie in the source's package.

#include <algorithm>

#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"
#include "platform/tablora/report_config_file.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {
namespace {

using namespace tablora::report;

/// The two kinds of record spell their attributes apart.
struct PurchaseElement {
    TextView name;
    TextView code;
    TextView model;
    TextView unit;
    TextView formula;
    TextView price;
};

// Attribute names differ even in case, such as "HsMktPrice" and "HsmktPrice". "Name" is not listed
// because it is read under the same spelling for both kinds.
constexpr PurchaseElement kPurchaseElements[] = {
    {L"kdJgMatRecord", L"Code", L"Model", L"Unit", L"Formula", L"HsMktPrice"},
    {L"kdPurchaseEquipRecord", L"code", L"model", L"unit", L"formula", L"HsmktPrice"},
};

constexpr int kOfferedByOwner = 1;

// Gives nothing for an element of another kind, so the caller can hand over the whole tree without
// sorting it first.
std::optional<PurchaseRecord> ReadPurchase(const CXmdxElmReader& element) {
    const auto kind =
        std::ranges::find(kPurchaseElements, TextView(element.GetName()), &PurchaseElement::name);
    // An element without "Offer" reads as -1 and so does not count as the owner's purchase.
    if (kind == std::end(kPurchaseElements) || element.GetIntAttr(L"Offer", -1) != kOfferedByOwner)
        return std::nullopt;
    return PurchaseRecord{.code = element.GetTextAttr(kind->code),
                          .name = element.GetTextAttr(L"Name"),
                          .model = element.GetTextAttr(kind->model),
                          .unit = element.GetTextAttr(kind->unit),
                          .formula = element.GetTextAttr(kind->formula),
                          .price = CStringToolkit::DblToStr(element.GetDoubleAttr(kind->price))};
}

// A column of another type has no counterpart here, and DefineFields then leaves it out of the
// table.
std::optional<FieldType> FieldTypeOf(ColumnType type) {
    if (type == ColumnType::Integer) return FieldType::Integer;
    if (type == ColumnType::Decimal) return FieldType::Decimal;
    if (type == ColumnType::Text) return FieldType::Text;
    return std::nullopt;
}

/// Takes the fields from the column configuration beside `file`; false when that does not load.
bool DefineFields(CTrptDocumentEx& document, TextView file) {
    using namespace CFileToolkit;
    // The configuration has the table's base name: "a.trpt" takes its fields from "a.xml" in the
    // same folder.
    CReportConfigFile config;
    if (!config.loadConfigFile(GetFileDirectory(file) + GetFileBaseName(file) + L".xml")) return false;
    for (const CReportColumn& column : config.getConfigColumns()) {
        if (const std::optional<FieldType> type = FieldTypeOf(column.type))
            document.AddFieldDefine(*type, column.field, column.caption, {}, column.width, column.decimals);
    }
    return true;
}

// Purchase values arrive as text and are converted to the type that the field was defined with.
// For a field of another type no value is added.
void AddTyped(CTrptRecordEx& record, const tagFIELDDEF& field, TextView text) {
    if (field.type == FieldType::Integer) record.AddField(field.name, CStringToolkit::StrToIntW(text));
    if (field.type == FieldType::Decimal) record.AddField(field.name, CStringToolkit::StrToDouble(text));
    if (field.type == FieldType::Text) record.AddField(field.name, text);
}

}  // namespace

// Only the first matching table is filled. Without one the source's package is not opened at all.
void CImportQuantity::ProcessPurchaseReport(const std::vector<CString>& files) const {
    const auto table = std::ranges::find_if(
        files, [](const CString& file) { return IsReportData(file, L"招标人采购材料（设备）计价表"); });
    if (table != files.end()) BuildPurchaseTables(*table);
}

// Appends one row per purchase to the table, after the rows that it already has. Running it twice
// on the same file would therefore list the purchases twice.
void CImportQuantity::BuildPurchaseTables(TextView file) const {
    std::unique_ptr<IFilePackageEx> package = Package::PACKAGEAPI_NewTarFilePackage();
    // A source that cannot be attached as a tar package leaves the report as it was.
    if (!package->AttachFile(m_strSrcPath)) return;
    const std::vector<PurchaseRecord> purchases = ReadPurchaseXmdx(std::move(package));

    CTrptDocumentEx document;
    document.LoadFromFile(file);
    // Fields that the table already defines are kept, and the configuration is used only when
    // there are none. If that fails too, the return comes before the save, so the file stays
    // unchanged.
    if (document.GetFieldDefineCount() == 0 && !DefineFields(document, file)) return;
    for (const PurchaseRecord& purchase : purchases) {
        CTrptRecordEx& record = document.AddRecord();
        for (const tagFIELDDEF& field : document.GetFieldDefines())
            AddTyped(record, field, GetPurchaseFieldText(purchase, field.name));
    }
    // Saved even when no purchase was found, so a table that had no fields keeps those just
    // defined.
    document.SaveToFile(file);
}

// Takes ownership of the package and closes it as soon as the entry's bytes are read; parsing
// works on those bytes. A missing entry or one that does not parse gives an empty list.
std::vector<PurchaseRecord> CImportQuantity::ReadPurchaseXmdx(std::unique_ptr<IFilePackageEx> package) {
    const std::optional<std::string> bytes = package->ReadEntry(L"标准_采购材料、设备.xmdx");
    package->CloseFile();
    CXmdxDocumentReader reader;
    if (!bytes || !reader.LoadBytes(*bytes)) return {};
    return ReadPurchaseRecords(reader.rootNode());
}

std::vector<PurchaseRecord> CImportQuantity::ReadPurchaseRecords(const CXmdxElmReader& root) {
    std::vector<PurchaseRecord> records;
    // Depth first on a stack of its own: the nesting comes from outside.
    for (std::vector<CXmdxElmReader> pending{root}; !pending.empty();) {
        // The element is copied out first, because pop_back destroys the one on the stack.
        const CXmdxElmReader element = pending.back();
        pending.pop_back();
        if (std::optional<PurchaseRecord> record = ReadPurchase(element))
            records.push_back(std::move(*record));
        // Children are visited whether or not the element itself was a purchase, so a record
        // nested in another is found too.
        const std::vector<CXmdxElmReader> children = element.GetChildElements();
        // Pushed in reverse, so that the first child is popped next and the records keep document
        // order. For a root with A, holding a, and then B, the visits run A, a, B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return records;
}

// The first test that fits decides, so the order matters: "单位名称" holds both 名称 and 单位 and gets the
// name. A field that fits none gets empty text.
CString CImportQuantity::GetPurchaseFieldText(const PurchaseRecord& record, const CString& fieldName) {
    if (fieldName.Contains(L"序号")) return record.code;
    if (fieldName.Contains(L"名称")) return record.name;
    // Both words must occur, so a field named just "型号" does not get the model.
    if (fieldName.Contains(L"规格") && fieldName.Contains(L"型号")) return record.model;
    if (fieldName.Contains(L"数量")) return record.formula;
    if (fieldName.Contains(L"单价")) return record.price;
    if (fieldName.Contains(L"单位")) return record.unit;
    return {};
}

}  // namespace ledgerbridge
