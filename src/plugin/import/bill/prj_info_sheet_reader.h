#pragma once

#include <optional>

#include "platform/lattice/text_map.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace ledgerbridge {

/// Reads the hidden sheet on which a limit-price workbook lists "key:" and value side by side.
class CPrjInfoSheetReader {
public:
    /// False when the workbook does not load or has no such sheet.
    bool Load(TextView path);
    std::optional<CString> Lookup(TextView key) const;

    /// A formula reads as its text, not as its result.
    static CString ReadCellText(const spreadsheet::Sheet& sheet, int row, int col);

private:
    TextMap<CString> values_;
};

}  // namespace ledgerbridge
