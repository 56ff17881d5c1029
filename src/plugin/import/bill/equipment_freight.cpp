#include "plugin/import/bill/equipment_freight.h"

#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {

const EquipmentPrices* FindEquipmentPrices(TextView file, TextView suffix) {
    static constexpr EquipmentPrices kWithoutTax{L"单价不含税.市场价", L"合价不含税.市场价"};
    static constexpr EquipmentPrices kWithTax{L"单价含税.市场价", L"合价含税.市场价"};
    const CString name = CFileToolkit::GetFileLogicName(file);
    if (name.Contains(CString(L"乙供设备") + suffix)) return &kWithoutTax;
    if (name.Contains(CString(L"甲供设备") + suffix)) return &kWithTax;
    return nullptr;
}

bool RaiseByFreight(CTrptRecordEx& row, const EquipmentPrices& prices) {
    const double total = row.GetFieldOfDouble(prices.total);
    if (!row.FindFieldVal(prices.unit) || DataConvert::FloatEqual(total, 0)) return false;
    const double raised =
        total + row.GetFieldOfDouble(L"合价含税.运杂费") + row.GetFieldOfDouble(L"合价含税.配送费");
    row.SetField(prices.unit, row.GetFieldOfDouble(prices.unit) * raised / total);
    row.SetField(prices.total, raised);
    return true;
}

void CImportQuantity::AddEquipmentFreight(lattice::access::CTrptDocument& document, TextView file) {
    const EquipmentPrices* prices = FindEquipmentPrices(file);
    if (!prices) return;
    double sum = 0;
    for (CTrptRecordEx& row : document.Records()) {
        if (!row.GetFieldOfStr(L"设备名称").Contains(L"合计")) {
            if (RaiseByFreight(row, *prices)) sum += row.GetFieldOfDouble(prices->total);
        } else if (!DataConvert::FloatEqual(row.GetFieldOfDouble(prices->total), 0)) {
            row.SetField(prices->total, sum);
        }
    }
}

}  // namespace ledgerbridge
