#include "host/sample/demo.h"
#include "host/sample/project_file.h"
#include "platform/lattice/exception.h"

namespace ledgerbridge::host::sample {

void ExportBills(const Demo& demo) {
    const CString workbook = demo.Report(L"招标工程量清单.xlsx");
    demo.Run({L"export-bill", L"-o", workbook});

    // Importing again would replace the sample's tender list, so the round trips get a workspace of their
    // own.
    const WorkingFolder scratch;
    const CString workspace = scratch.Path() + L"workspace";
    demo.SetUp(workspace);
    demo.RunIn(workspace, {L"import", workbook});

    const CString projectFile = demo.Input(L"招标工程量清单.kvl9z");
    const CString exported = demo.Report(L"招标工程量清单.kvl9z");
    WriteTenderProjectFile(demo.tender().list, projectFile);
    demo.RunIn(workspace, {L"import", projectFile});
    demo.RunIn(workspace, {L"export-bill", L"--project-file", L"-o", exported});
    if (ReadFileBytes(exported) != ReadFileBytes(projectFile))
        throw CCoreException(exported + L" differs from the file that was imported");
}

}  // namespace ledgerbridge::host::sample
