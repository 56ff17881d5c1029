#pragma once

#include <gmock/gmock.h>

#include "platform/corvane/workbench.h"
#include "platform/lattice/format.h"
#include "support/sketch.h"
#include "support/test_host.h"

namespace ledgerbridge::test {

/// Writes down what it is told, and lets a test interfere at a step.
struct ProgressLog final : IProgressSink {
    void Begin(TextView, int steps) override { range = steps; }
    void Step(TextView text) override {
        steps.emplace_back(text);
        if (onStep) onStep(text);
    }

    int range = 0;
    std::vector<CString> steps;
    std::function<void(TextView)> onStep;
};

/// Bill imports through the loaded plug-in, by report lists and definitions that the test makes up.
class BillImportFixture : public testing::Test, public TestHost {
protected:
    /// What an operation gave, and the text that it left.
    using Result = std::pair<bool, CString>;

    struct Report {
        CString name;
        /// Further attributes of its list entry, such as `kEssential` or another `format` or `data`.
        CString attributes;
    };
    static constexpr TextView kEssential = LR"(essential="True")";
    static constexpr TextView kColumns = L"项目名称|#数量";

    /// A sheet that fits `kColumns`, with one item named after it.
    static sketch::Sheet Good(const CString& name) { return {name, {L"项目名称|数量", name + L"|#1"}}; }
    static sketch::Sheet Swapped(const CString& name) { return {name, {L"数量|项目名称", L"#1|" + name}}; }

    void Define(TextView form, TextView key, TextView name, TextView columns) const {
        WriteConfig(Format(L"报表列头定义/Excel工程量清单/{}/{}/{}.xml", form, key, name),
                    sketch::Definition(columns));
    }

    /// Makes these the reports of every form of the project's style, each with `kColumns`.
    void Configure(const std::vector<Report>& reports, BillStyle style = BillStyle::SmallWorks,
                   TextView rules = {}) {
        const CString styleText = kdBillPrjStyleEnumToText(style);
        CString entries;
        CString relations;
        for (const auto& [name, attributes] : reports) {
            const CString format =
                attributes.Contains(L"format=") ? CString() : Format(LR"(format="{}.xml")", name);
            const CString data =
                attributes.Contains(L"data=") ? CString() : Format(LR"(data="{}.trpt")", name);
            entries += Format(LR"(<Report name="{}" {} {} {}/>)", name, attributes, format, data);
            relations += Format(LR"(<Report key="{0}" tenderData="{0}.trpt" data="{0}.trpt"/>)", name);
        }
        for (const TextView form : {L"招标", L"投标", L"最高投标限价"}) {
            WriteConfig(Format(L"报表列表/{}{}/{}_报表列表.xmdx", styleText, rules, form),
                        L"<List>" + entries + L"</List>");
            for (const Report& report : reports) {
                if (!report.attributes.Contains(L"data="))
                    Define(form, styleText + rules, report.name, kColumns);
            }
        }
        WriteConfig(L"relations/test.xml",
                    Format(LR"(<Relations><Style name="{}">{}</Style></Relations>)", styleText, relations));
        info().Set(PrjInfo::BillStyle, styleText);
        project().Save();
        Restart();
    }

    void Enter(Edition edition, Phase phase) {
        workspace().SetEdition(edition);
        SetPhase(phase);
    }

    CString Book(const std::vector<sketch::Sheet>& sheets, TextView name = L"甲公司.xlsx") const {
        sketch::WriteBook(Path(name), sheets);
        return Path(name);
    }

    Result ImportFile(const CString& path, IProgressSink* progress = nullptr, bool limitPrice = false) {
        CString error;
        const bool ok = importer().ImportFile(path, &project(), error, /*save=*/true, progress, limitPrice);
        return {ok, error};
    }
    Result ImportLimitPrice(const CString& path, IProgressSink* progress = nullptr) {
        return ImportFile(path, progress, /*limitPrice=*/true);
    }
    Result Check(const CString& path, bool limitPrice = false) {
        CString error;
        const bool ok =
            importer().CheckExcelBook(path, &project(), error, duplicateSheets, limitPrice, false);
        return {ok, error};
    }
    static Result Passed(TextView note = {}) { return {true, note}; }
    static Result Refused(TextView error = {}) { return {false, error}; }

    sketch::Rows Items(TextView part, TextView report) {
        return sketch::Records(project().GetQuantityMgr(part, report), {field::kName, field::kQuantity});
    }
    std::vector<CString> StoredFiles() {
        std::vector<CString> names;
        for (const host::Attachment& file : project().GetAttachmentMgr().items())
            names.push_back(file.GetFileName());
        return names;
    }
    /// The files of the stored report zip of that form.
    std::vector<CString> PackedFiles(TextView form) {
        std::vector<CString> names;
        for (const CString& path : CFileToolkit::ReadDirectory(project().GetDataFolder() + form)) {
            names.push_back(CFileToolkit::GetFileLogicName(path));
        }
        return names;
    }

    /// Takes the place of the host's service, provided that the plug-in has not asked for it yet.
    static void ReplaceService(TextView name, share_ptr<IService> service) {
        WorkbenchPlugin::getDefault().getBundleContext()->registerService(name, std::move(service), {});
    }

    CString duplicateSheets;
};

}  // namespace ledgerbridge::test
