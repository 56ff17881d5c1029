/*
 * Writes the tender phase's further input files and imports each one before the next is made. The
 * library, clarification and both lists derive from the tender list, the price intervals from the
 * limit price. The clarification is checked before it is imported, and import-list takes the key
 * list as a workbook but the random list as a package.
 */
#include "host/sample/demo.h"
#include "host/sample/lists.h"

namespace ledgerbridge::host::sample {

void ImportLists(const Demo& demo) {
    const Bill& list = demo.tender().list;

    const CString library = demo.Input(L"关键清单库.xlsx");
    WriteKeyBillLibrary(list, library);
    demo.Run({L"import-library", library});

    const CString intervals = demo.Input(L"价格区间表.xlsx");
    WritePriceIntervals(demo.tender().limitPrice, intervals);
    demo.Run({L"import-intervals", intervals});

    const CString materials = demo.Input(L"甲供物资清单.xls");
    WriteOwnerMaterials(materials);
    demo.Run({L"import-materials", materials});

    const CString clarification = demo.Input(L"第一次澄清.xlsx");
    WriteClarification(list, clarification);
    demo.Run({L"check-clarification", clarification});
    demo.Run({L"import-clarification", clarification});

    const CString keyList = demo.Input(L"关键清单.xlsx");
    WriteList(list, ListKind::Key, keyList);
    demo.Run({L"import-list", keyList});

    const CString package = demo.Input(L"随机清单.tar");
    WriteRandomListPackage(list, package);
    demo.Run({L"import-list", package});
}

}  // namespace ledgerbridge::host::sample
