/*
 * Derives the sample's side workbooks from a bill, with fixed rules in place of chance, so the
 * same bill gives the same rows. An item's index decides through FitInLibrary how the key-bill
 * library knows it, and through IsOnList which lists it joins. The writers fill a FormBook sheet
 * by sheet and save it last; WriteRandomListPackage then wraps such a workbook in a zip and a
 * package.
 */
#include "host/sample/lists.h"

#include <algorithm>
#include <functional>

#include "host/sample/costs.h"
#include "host/sample/form_book.h"
#include "platform/basewerk/project.h"
#include "platform/crateline/package.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "platform/lattice/zip.h"

namespace ledgerbridge::host::sample {
namespace {

using Column = FormBook::Column;
using DataConvert::Long2Text;

// Columns for the sheets below, each with a caption and a width. They have no group, so a header
// keeps to one row unless a sheet adds grouped columns, as WritePriceIntervals does.
constexpr Column kSerial = {L"序号", 6};
constexpr Column kCode = {L"项目编码", 14};
constexpr Column kName = {L"项目名称", 18};
constexpr Column kFeature = {L"项目特征", 22};
constexpr Column kUnit = {L"计量单位", 9};
constexpr Column kQuantity = {L"工程量", 10};
constexpr Column kChange = {L"澄清标识", 9};

/// One sheet for each kind of work; `fill` adds the rows of the substation's.
void WriteLibrary(TextView path, const std::vector<Column>& columns, const FormBook::Heading& heading,
                  const std::function<void(FormBook&)>& fill) {
    FormBook book(path);
    for (const auto& [kind, sheetName] : kLibrarySheets) {
        book.StartSheet(sheetName, columns, heading);
        if (kind == LibraryKind::Substation) fill(book);
    }
    book.Save();
}

}  // namespace

// The pattern repeats every fifteen items: indexes 2, 17 and 32 differ in name, 7 and 22 in unit,
// and 11 and 26 are absent.
LibraryFit FitInLibrary(std::size_t index) {
    switch (index % 15) {
        case 2:
            return LibraryFit::OtherName;
        case 7:
            return LibraryFit::OtherUnit;
        case 11:
            return LibraryFit::Absent;
        default:
            return LibraryFit::Full;
    }
}

void WriteKeyBillLibrary(const Bill& list, TextView path) {
    const std::vector<Column> columns = {kSerial, {L"清单编码", 14}, {L"清单名称", 24}, kFeature, kUnit};
    WriteLibrary(path, columns, {.title = false, .projectName = false}, [&](FormBook& book) {
        int serial = 0;
        for (std::size_t index = 0; index < list.items.size(); ++index) {
            const LibraryFit fit = FitInLibrary(index);
            // Skipped before `serial` is raised, so the numbering has no gap: index 10 gets 11,
            // and index 12 gets 12.
            if (fit == LibraryFit::Absent) continue;
            // A copy, so that the changed name or unit stays out of the tender list. A unit of "m"
            // becomes "10m".
            Item item = list.items[index];
            if (fit == LibraryFit::OtherName) item.name += L"（通用）";
            if (fit == LibraryFit::OtherUnit) item.unit = L"10" + item.unit;
            book.AddRow({Long2Text(++serial), item.code, item.name, item.feature, item.unit});
        }
    });
}

void WritePriceIntervals(const Bill& limitPrice, TextView path) {
    constexpr TextView kGroup = L"价格区间表综合单价";
    FormBook book(path);
    for (const ItemType trade : kTrades) {
        book.StartSheet(eProjectItemTypeToText(trade),
                        {kSerial, kCode, kName, kUnit, {L"参考上限", 13, kGroup}, {L"参考下限", 13, kGroup}});
        int serial = 0;
        for (const Item& item : limitPrice.items) {
            if (item.type != trade) continue;
            // A unit price of 200 gives an upper limit of 220 and a lower one of 170, each rounded
            // to the cent by PercentOf. The numbering starts again on each trade's sheet.
            book.AddRow({Long2Text(++serial), item.code, item.name, item.unit, PercentOf(item.price, 110),
                         PercentOf(item.price, 85)});
        }
    }
    book.Save();
}

void WriteOwnerMaterials(TextView path) {
    const std::vector<Column> columns = {
        kSerial, {L"物料编码", 14}, {L"物资名称", 18}, {L"规格型号", 26}, kUnit};
    WriteLibrary(path, columns, {.projectName = false}, [](FormBook& book) {
        book.AddRow({L"1", L"WZ-0101", L"主变压器", L"SZ20-50000/110", L"台"});
        book.AddRow({L"2", L"WZ-0204", L"组合电器", L"ZF12-126", L"间隔"});
        book.AddRow({L"3", L"WZ-0711", L"电力电缆", L"YJV22-8.7/15，3×300", L"m"});
        book.AddRow({L"4", L"WZ-0732", L"控制电缆", L"ZR-KVVP2-22，14芯以内", L"m"});
    });
}

void WriteClarification(const Bill& list, TextView path) {
    FormBook book(path);
    book.StartSheet(L"必填信息", {{L"项目", 16}, {L"内容", 40}}, {.projectName = false});
    book.AddRow({L"招标清单ID", CString(kTenderListId)});
    book.AddRow({L"工程名称", CString(kProgramName)});
    book.AddRow({L"单项工程名称", CString(kProjectName)});

    for (const ItemType trade : kTrades) {
        book.StartSheet(eProjectItemTypeToText(trade), {kChange, kCode, kName, kFeature, kUnit, kQuantity});
        // Finds the first item of the trade in list order. A trade without items keeps its sheet,
        // with the header alone.
        const auto item = std::ranges::find(list.items, trade, &Item::type);
        if (item == list.items.end()) continue;
        // Only the quantity differs from the tender list, so 12.5 becomes 13.5; the code and the
        // other texts stay as they were.
        book.AddRow({L"修改", item->code, item->name, item->feature, item->unit, item->quantity + 1});
    }

    book.StartSheet(L"措施项目清单一", {kChange, kSerial, {L"项目名称", 30}});
    // The two trade rows carry neither a mark nor a number. The added measure follows the second,
    // and so stands under the installation trade.
    book.AddRow({L"", L"", L"建筑措施项目"});
    book.AddRow({L"", L"", L"安装措施项目"});
    book.AddRow({L"新增", L"1", L"夜间施工增加费"});
    book.Save();
}

// Indexes count from 0: 4 is on the key list alone, 5 on the random list alone, and 0, 20 and 40
// on both.
bool IsOnList(ListKind kind, std::size_t index) {
    return index % (kind == ListKind::Key ? 4 : 5) == 0;
}

// The facts above the header name the package, programme and project that the list belongs to.
// `serial` counts the rows written, not places in the bill, so on the key list index 4 gets number
// 2.
void WriteList(const Bill& list, ListKind kind, TextView path, TextView projectName) {
    FormBook book(path);
    book.StartSheet(eImportBillTypeToText(kind), {kSerial, kCode, kName, {L"所属报表", 24}, kUnit, kQuantity},
                    {.projectName = false,
                     .facts = {{L"标包类型", kPackageType},
                               {L"包号", kPackageNumber},
                               {L"工程名称", kProgramName},
                               {L"单项工程名称", projectName}}});
    int serial = 0;
    for (std::size_t index = 0; index < list.items.size(); ++index) {
        if (!IsOnList(kind, index)) continue;
        const Item& item = list.items[index];
        book.AddRow({Long2Text(++serial), item.code, item.name, eProjectItemTypeToText(item.type), item.unit,
                     item.quantity});
    }
    book.Save();
}

// The workbook and the zip are made in a working folder, and only the finished package goes to
// `path`. The workbook bears the project's name.
void WriteRandomListPackage(const Bill& list, TextView path) {
    const WorkingFolder folder;
    const CString workbook = folder.Path() + kProjectName + L".xls";
    const CString zipFile = folder.Path() + L"随机清单.zip";
    WriteList(list, ListKind::Random, workbook);

    CLiteZipWrapper zip(zipFile);
    zip.Create();
    zip.ZipFile(workbook);
    // The order matters: Close completes the zip before WritePackage reads it, and if Close fails
    // no package is written.
    if (!zip.Close() || !Crateline::WritePackage(path, {zipFile}))
        throw CCoreException(L"cannot write " + CString(path));
}

}  // namespace ledgerbridge::host::sample
