#pragma once

#include <vector>

#include "platform/spreadsheet/spreadsheet.h"
#include "plugin/export/evaluation/over_limit_tree.h"
#include "plugin/export/export_steps.h"

namespace ledgerbridge {

/// Writes the over-limit list ("超限一览表") of the whole model: every bidder's amounts beside their limits.
/// Each sheet of the template has a row of information keys that says which column shows what.
class CExportXJSitu {
public:
    CExportXJSitu();
    virtual ~CExportXJSitu() = default;

    /// Asks for the target and tells the result. Ends quietly without a template or a model.
    void Export();

    /// Builds the tree of the ordinary sheets into an empty root.
    virtual void CollectItems(AnalyInfoItem& root, IModelRoot& model, ProgramFamily family) const;

protected:
    Edition edition() const { return edition_; }

private:
    struct Trees {
        AnalyInfoItem ordinary;
        AnalyInfoItem lines;
    };

    struct Formats {
        spreadsheet::Format* plain = nullptr;
        spreadsheet::Format* amount = nullptr;
        spreadsheet::Format* notInBidderList = nullptr;
        spreadsheet::Format* notImported = nullptr;
        spreadsheet::Format* overLimit = nullptr;
    };

    /// A keyed column of the sheet being filled.
    struct Column {
        spreadsheet::Sheet& sheet;
        int index;
        CString key;
    };

    // over_limit_list.cpp
    static WorkingCopy CopyTemplate(bool industryNetwork);
    void CreateFormats(spreadsheet::Book& book);
    Trees BuildTrees(IModelRoot& model, ProgramFamily family) const;
    void FillSheets(spreadsheet::Book& book, IModelRoot& model) const;
    void FillIndustryNetworkSheets(spreadsheet::Book& book, IModelRoot& model) const;
    void FillFromTrees(spreadsheet::Sheet& sheet, const Trees& trees) const;
    std::vector<Column> ReadHeaderColumns(spreadsheet::Sheet& sheet) const;

    // over_limit_sheets.cpp
    void FillSheet(const AnalyInfoItem& tree, const std::vector<Column>& columns) const;
    void FillOverLimitSheet(const AnalyInfoItem& tree, const std::vector<Column>& columns) const;
    /// Rows are counted from the first data row, as in the trees.
    void FillColumnRows(const Column& column, int firstRow, int lastRow, TextView text,
                        spreadsheet::Format* format) const;
    void FillMerged(const Column& column, int firstRow, int lastRow, TextView text,
                    spreadsheet::Format* format) const;
    void FillMerged(const Column& column, const AnalyInfoItem& node, TextView text,
                    spreadsheet::Format* format) const {
        FillMerged(column, node.firstRow, node.lastRow, text, format);
    }
    /// Merges the package limit only over rows whose programmes have the same one.
    void FillPackageLimits(const Column& column, const AnalyInfoItem& node) const;
    void WriteItemRows(const Column& column, const AnalyInfoItem& node) const;
    void WriteBidCell(const Column& column, int row, IProject& project, const IBidInfo& bid) const;
    void WriteOverLimitRows(const Column& column, const AnalyInfoItem& node) const;
    /// Without a verdict, as against a limit that is not set, the cell is left empty.
    void WriteOverLimitMark(const Column& amountColumn, int row, std::optional<bool> over) const;

    Edition edition_;
    /// Where the template has its keys. That row is removed, so the data starts there.
    int keyRow_;
    Formats formats_;
};

/// The variant whose ordinary sheets list every programme by its name alone.
class CSHExpXJSitu final : public CExportXJSitu {
public:
    void CollectItems(AnalyInfoItem& root, IModelRoot& model, ProgramFamily) const override {
        CollectFlatItems(root, model, edition());
    }
};

}  // namespace ledgerbridge
