#pragma once

#include "reportdata/trpt_record.h"

// Equipment is stored at its price on site: the market price with freight and delivery in it.

namespace ledgerbridge {

/// The price fields of an equipment table.
struct EquipmentPrices {
    TextView unit;
    TextView total;
};

/// Prices without tax for a file whose name contains "乙供设备" followed by `suffix`, prices with tax for
/// "甲供设备"; null for any other file.
const EquipmentPrices* FindEquipmentPrices(TextView file, TextView suffix = {});

/// Adds the row's fees to its total and raises its unit price alike. False, with nothing changed, for a row
/// that lacks either price or whose total is 0.
bool RaiseByFreight(CTrptRecordEx& row, const EquipmentPrices& prices);

}  // namespace ledgerbridge
