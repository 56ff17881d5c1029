#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "api/report_service.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "plugin/import/bill/report_data_converter.h"
#include "plugin/import/bill/report_header_defs.h"
#include "plugin/import/bill/report_list.h"

namespace ledgerbridge {

/// What `PrjInfo::DemolitionKind` says of a workbook under the 2017 distribution-network rules.
inline constexpr TextView g_strSheetsDemolitionKind = L"技改拆除";
inline constexpr TextView g_strSheetsDistributionKind = L"配网基建";

/// The labels of the notes that `CheckRequiredReports` leaves.
inline constexpr TextView kMissingEssentialLabel = L"缺少必要报表";
inline constexpr TextView kMissingReportsLabel = L"缺少报表";
inline constexpr TextView kExtraReportsLabel = L"多余报表";

/// The verdict on the essential reports of a list, of which `missing` (by their names in the list) are not
/// in the source: false when the source cannot be imported. It replaces `error` with its refusal or note.
bool JudgeMissingEssentialReports(std::size_t essential, const std::vector<CString>& missing, CString& error);

/// Adds to `error` the note that names the reports of the list that the source lacks (`holds` tells),
/// leaving out the essential ones and those whose absence goes unsaid. False, with the refusal in `error`,
/// when it lacks the summary that makes it a limit price.
bool NoteMissingReports(const CReportList& list, const std::function<bool(const ReportListEntry&)>& holds,
                        CString& error);
/// Whether a note on the reports of a source refuses it, in this edition and phase.
bool NotesRefuseSource();

/// A unit price as a number, so that 92.5 and "92.50" are one price; a text that is no number, without
/// blanks.
CString NormalPrice(const CString& price);

/// Whether a unit price's text is none that the import reads as a number: empty, blank or a word such as
/// "见附表". A text with a digit is read as a number, or refused by the import.
bool NamesNoPrice(const CString& price);
/// Whether a sheet or report of that name is one of the item bills, whose items are scored.
bool IsItemBillName(TextView name);
/// What precedes the items of a bid that have no unit price, one a line.
inline constexpr TextView kUnpricedItemsLabel =
    L"以下清单项的综合单价为空或不是数字，不计入基准价，也不得分：\r\n";

/// The item codes that a bill repeats at another unit price, which counts at its first place alone.
class RepricedCodes {
public:
    /// `place` is where the user finds the item in `report`, such as "第5行".
    void Add(const CString& report, const CString& place, const CString& code, const CString& price);
    /// One line per repeat, with both places; empty when there is none.
    CString Note() const;

private:
    struct First {
        CString place;
        CString price;
    };
    std::map<std::pair<CString, CString>, First> first_;
    CString lines_;
};

/// Whether an evaluation may go on without the sheets whose headers fail.
enum class Strictness { Lenient, Strict };

/// The working copy of a bill workbook while it is checked. The checks rename sheets, and remove columns and
/// sheets, so that the saved copy is what the converter expects.
class CExcelImportBook {
public:
    /// Without a file: only the caption aliases are of use.
    CExcelImportBook();
    /// A workbook that does not open is reported by `CheckRequiredReports`.
    explicit CExcelImportBook(TextView path);

    /// Matches the sheets to the reports of the list. A true result may leave a note in `error`.
    bool CheckRequiredReports(const CReportList& list, CString& error);
    /// Checks the headers and, in some editions, the item codes and the network type. It relies on
    /// `CheckRequiredReports`. A true result may leave a note in `error`.
    bool CheckSheets(IProject& project, const CReportHeaderDefs& headerDefs, CString& error,
                     const CReportList& list, Strictness strictness);
    /// Whether the captions stand where the definition expects them, or the host lets them pass.
    bool CheckColumns(const tablora::report::CReportConfigFile& definition, spreadsheet::Sheet& sheet) const;
    /// Has the host judge the whole book; its reason goes to `error`. False without the service.
    bool RunSpecialDeal(CString& error, BillStyle style) const;

    struct HeaderCell {
        int row = -1;
        int col = -1;
    };
    /// The leftmost cell from `firstCol` on that holds the caption within the first ten rows; -1, -1 for
    /// none.
    static HeaderCell FindHeaderCell(const spreadsheet::Sheet& sheet, TextView caption, int firstCol);

    /// Per bill sheet that has any, its name and its repeated item codes, each on a line.
    CString CheckDuplicateCodes();
    static void AppendSheetDuplicates(const spreadsheet::Sheet& sheet, CString& out);
    static CString CollectDuplicateCodes(const spreadsheet::Sheet& sheet);
    static bool IsBillItemRow(int row, const spreadsheet::Sheet& sheet);
    /// For a bid: one line per bill item whose unit price is empty or a word, by sheet, row and column. Such
    /// an item takes no part in the scoring. Empty when every item is priced.
    CString NoteUnpricedItems() const;
    /// For a bid: one line per item code that a bill sheet repeats at another unit price, with both rows as
    /// the sheet numbers them. The first row's price counts. Empty when there is none.
    CString NoteRepricedCodes() const;

    /// Writes the book over the file it came from.
    [[nodiscard]] bool SaveBook() { return m_pBook && m_pBook->save(m_strPath); }

    int GetSheetCount() const { return m_pBook ? m_pBook->sheetCount() : 0; }
    spreadsheet::Book* GetBook() const { return m_pBook.get(); }
    const SheetReportMap& GetSheetReportMap() const { return m_mapSheetReport; }
    const CString& GetDupCodeSheets() const { return m_strDupCodeSheets; }
    const CaptionAliasMap* GetCaptionAliasMap() const { return &m_mapCaptionAliasRev; }

private:
    void InitCaptionAliases();

    /// The columns that tell a bill item, found by their captions.
    struct ItemColumns {
        int code = -1;
        int name = -1;
        int feature = -1;
        int unit = -1;
        int quantity = -1;
        int unitPrice = -1;
        /// Below the header.
        int firstRow = 0;
    };
    /// None when the sheet has no item name or unit price.
    std::optional<ItemColumns> FindItemColumns(const spreadsheet::Sheet& sheet) const;
    /// Calls `visit`(sheet, columns, row, code, name) for every bill item of the bill sheets, in order.
    template <class Visit>
    void ForEachBillItem(Visit visit) const;

    spreadsheet::Sheet* SheetOf(TextView report) const { return ValueOrDefault(m_mapReportSheet, report); }
    bool CheckEssentialReports(const CReportList& list, CString& error);
    bool MatchReports(const CReportList& list, CString& error);
    void NoteExtraSheets(const CReportList& list, CString& error) const;

    /// The number of the definition's variant that the report's sheet passes: 0 for the definition itself.
    std::optional<int> MatchDefinition(const CString& report, const CReportHeaderDefs& headerDefs);
    void DeleteSheetOf(const CString& report);
    bool JudgeFailedReports(const std::vector<CString>& failed, Strictness strictness, CString& error);
    bool MatchesNetworkType(const IProjectInfo& info, const CReportList& list) const;

    CString m_strPath;
    spreadsheet::BookPtr m_pBook;
    /// By normalised report name.
    TextMap<spreadsheet::Sheet*> m_mapReportSheet;
    TextMap<CString> m_mapCaptionAlias;
    CaptionAliasMap m_mapCaptionAliasRev;
    /// From a normalised report name to the base name of its definition; empty for a report of free text.
    TextMap<CString> m_mapReportFormat;
    SheetReportMap m_mapSheetReport;
    std::set<CString> m_setEssential;
    CString m_strDupCodeSheets;
};

/// Equality that ignores blanks and line breaks.
bool TextEqualsIgnoringBlanks(TextView a, TextView b);

}  // namespace ledgerbridge
