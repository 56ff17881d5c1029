// What the import makes of the reports that the host unpacks from a project file.

#include "api/host_services.h"
#include "host/services/report_data_importer.h"
#include "plugin/import/bill_fixture.h"
#include "reportdata/trpt_document.h"

namespace ledgerbridge::test {
namespace {

using testing::ElementsAre;

/// What the host's converter does, so that a test can hand the import any folder of files.
struct Script {
    // Files to unpack, by name, with the text that each gets in UTF-8.
    std::map<CString, CString> files;
    bool result = true;
    CString message;
    // Holds what the last SetOption call passed. A test that expects false sets it to true
    // beforehand, or a missing call would go unnoticed.
    bool askedToConvert = false;
};

// Replaces just the unpacking of project files. The report data importer it hands out is the
// host's own, so the report files of a script are really parsed and must be well formed wherever
// an import reads them.
class ScriptedService final : public ITrptService {
public:
    explicit ScriptedService(Script& script) : script_(script) {}

    std::unique_ptr<IProjectFileConverter> CreateProjectConverter() override {
        return std::make_unique<Converter>(script_);
    }
    std::unique_ptr<IReportDataImporter> CreateReportDataImporter() override {
        return std::make_unique<host::ReportDataImporter>();
    }
    ITrptAnalysis* GetAnalysisService() override { return nullptr; }

private:
    struct Converter final : IProjectFileConverter {
        explicit Converter(Script& script) : script(script) {}
        void SetOption(bool convert) override { script.askedToConvert = convert; }
        // Ignores the source file and writes the scripted files even if the result is false, as a
        // conversion may fail halfway. Folder and name are simply joined, so the folder must end
        // in a separator.
        bool ConvertProject(TextView, TextView folder, IProject&, CString& message, bool) override {
            for (const auto& [name, text] : script.files)
                EXPECT_TRUE(WriteFileBytes(CString(folder) + name, text.ToUtf8()));
            message = script.message;
            return script.result;
        }
        TextMap<CString> GetFeeRates() const override { return {}; }

        Script& script;
    };

    // A reference, so a test can change the script between two imports without registering the
    // service again.
    Script& script_;
};

class UnpackedProjectFile : public BillImportFixture {
protected:
    // Registers in the constructor, before a test can make the plug-in ask for the service.
    UnpackedProjectFile() { ReplaceService(kTrptServiceName, make_share<ScriptedService>(script_)); }

    // The content does not matter, as the scripted converter never opens the file; the extension
    // tells the import what kind it is.
    CString Source(TextView name) const {
        EXPECT_TRUE(WriteFileBytes(Path(name), "project"));
        return Path(name);
    }

    Script script_;
};

// The message stays empty, so the check has to go by the result alone. The check for Excel books,
// given the same file, passes it without a note.
TEST_F(UnpackedProjectFile, AFailedConversionFailsTheCheckEvenWithoutAMessage) {
    script_.result = false;
    info().Set(PrjInfo::BillStyle, L"配网工程");
    CString error;
    EXPECT_FALSE(
        importer().CheckProjectFile(Source(L"a.kdn17"), &project(), error, duplicateSheets, false, false));
    EXPECT_EQ(info().Get(PrjInfo::PwDataType), L"");
    EXPECT_EQ(Check(Path(L"a.kdn17")), Passed());
}

TEST_F(UnpackedProjectFile, TheNameCheckFailsOnlyWhenTheUserDeclined) {
    // The conversion fails in both halves of the test. With the message "damaged" the name still
    // passes; only the mismatch message turns the answer to false.
    script_ = {.result = false, .message = L"damaged", .askedToConvert = true};
    CString message;
    EXPECT_TRUE(importer().CheckProjectName(Source(L"a.kvl9"), &project(), message));
    EXPECT_FALSE(script_.askedToConvert);
    script_.message = kNameMismatchMessage;
    EXPECT_FALSE(importer().CheckProjectName(Source(L"a.kvl9"), &project(), message));
}

TEST_F(UnpackedProjectFile, ALimitPriceRecordsItsKindAndKeepsItsSource) {
    // A limit price is refused without its bills.
    CTrptDocumentEx().SaveToFile(Path(L"empty.trpt"));
    // The script holds text, so the bytes of the empty document make a round trip through UTF-8
    // and must come out unchanged.
    const CString empty = CString::FromUtf8(ReadFileBytes(Path(L"empty.trpt")).value());
    script_.files = {{L"封面.xml", L"<Report/>"},
                     {L"notes.txt", L""},
                     {L"建筑分部分项工程量清单计价表.trpt", empty},
                     {L"安装分部分项工程量清单计价表.trpt", empty}};
    // Nor without the rest of its reports.
    for (const TextView report : {L"工程项目最高投标限价汇总表", L"措施项目清单（一）计价表",
                                  L"其他项目清单计价表", L"规费、税金项目清单计价表"})
        script_.files[report + CString(L".trpt")] = empty;
    SetPhase(Phase::Bid);
    const std::pair<TextView, TextView> kinds[] = {
        {L"a.KVL9", L"清单文件"}, {L"a.kdn17", L"工程文件"}, {L"a.khvl2", L"工程文件"}};
    // All three imports go to the same limit price, so only the last attachment remains. The
    // extension is recognised in capitals as well, as a.KVL9 shows.
    for (const auto& [name, kind] : kinds) {
        EXPECT_EQ(ImportLimitPrice(Source(name)), Passed());
        EXPECT_EQ(info().GetValue(L"投标最高投标限价文件类型"), kind);
    }
    EXPECT_THAT(StoredFiles(), ElementsAre(CString(kLimitPriceId) + L".khvl2"));
    // The unpacked notes.txt is missing here: it is neither report data nor XML.
    EXPECT_THAT(PackedFiles(CString(kLimitPriceId) + L"_最高投标限价"),
                ElementsAre(L"其他项目清单计价表.trpt", L"安装分部分项工程量清单计价表.trpt", L"封面.xml",
                            L"工程项目最高投标限价汇总表.trpt", L"建筑分部分项工程量清单计价表.trpt",
                            L"措施项目清单（一）计价表.trpt", L"规费、税金项目清单计价表.trpt"));
}

// Only the group 规范报表 on the page 总览 gives names. r5 and r6 are listed elsewhere and are left out,
// while 变量列表, which is listed nowhere, keeps its name.
TEST_F(UnpackedProjectFile, AProgrammesReportsArePackedUnderTheirDisplayNamesAndNoneIsLost) {
    info().SetValue(host::kProgramProjectKey, L"是");
    SetPhase(Phase::Bid);
    for (const CString name : {L"r1.xml", L"r1.dat", L"r2.xml", L"r3.xml", L"r4.xml", L"r5.xml", L"r6.xml",
                               L"目录.xml", L"变量列表.xml"}) {
        // Each file contains its own name, so the packed content tells which file ended up under
        // which display name.
        script_.files[name] = name;
    }
    script_.files[L"报表生成配置.xml"] =
        LR"(<Config><ReportList>
        <Page 显示名称="总览">
          <Group 显示名称="规范报表">
            <R 文件名称="r1" 显示名称="r2"/><R 文件名称="r2" 显示名称="表一"/><R 文件名称="r3" 显示名称="表一"/>
            <R 文件名称="r4" 显示名称="../../外"/><R 文件名称="目录" 显示名称="索引"/>
          </Group>
          <Group 显示名称="草稿"><R 文件名称="r5" 显示名称="五"/></Group>
        </Page>
        <Page 显示名称="分册"><Group 显示名称="规范报表"><R 文件名称="r6" 显示名称="六"/></Group></Page>
        </ReportList></Config>)";
    ASSERT_EQ(ImportFile(Source(L"甲.kdn17")), Passed());

    std::map<CString, std::string> packed;
    for (const CString& name : PackedFiles(L"投标"))
        packed[name] = *ReadFileBytes(project().GetDataFolder() + L"投标/" + name);
    // r1 becomes r2 while r2 becomes 表一, so renaming one after the other in place would overwrite
    // a report. The second 表一 gets a number, slashes in a display name turn into underscores,
    // r1.dat follows r1.xml, and 目录 keeps its name although 索引 is given for it.
    const std::map<CString, std::string> expected = {{L"r2.xml", "r1.xml"},
                                                     {L"r2.dat", "r1.dat"},
                                                     {L"表一.xml", "r2.xml"},
                                                     {L"表一(2).xml", "r3.xml"},
                                                     {L".._.._外.xml", "r4.xml"},
                                                     {L"目录.xml", "目录.xml"},
                                                     {L"变量列表.xml", "变量列表.xml"}};
    EXPECT_EQ(packed, expected);
    EXPECT_THAT(LeftOvers(), testing::IsEmpty());
}

}  // namespace
}  // namespace ledgerbridge::test
