/*
 * Picks a fixed order of build steps from the bill style and drives a borrowed builder through it.
 * Both directors take the same plan and share the opening calls. The comparison director repeats
 * the whole sequence for each bid on one builder, so a Build and a Save enclose each workbook.
 * CExportDirect makes the director for the task at hand and passes it the project's style.
 */
#include "plugin/export/excel/export_direct.h"

namespace ledgerbridge::Export {

namespace {

/// Where the reports of stations and of lines differ.
struct Plan {
    void (*opening)(IExcelBuilder&);
    // A pointer to member still dispatches virtually, so the concrete builder's override runs.
    void (IExcelBuilder::*ownStep)();
    int step8Number;
};

constexpr Plan kStationPlan{.opening =
                                [](IExcelBuilder& builder) {
                                    builder.BuildStep5();
                                    builder.BuildStep6();
                                },
                            .ownStep = &IExcelBuilder::BuildStep3,
                            .step8Number = 3};

constexpr Plan kLinePlan{.opening = [](IExcelBuilder& builder) { builder.BuildStep7(); },
                         .ownStep = &IExcelBuilder::BuildStep4,
                         .step8Number = 2};

const Plan* PlanFor(BillStyle style) {
    // The range test takes in whatever enumerators lie between the two, so a style inserted there
    // would get the station plan.
    if (style >= BillStyle::Substation && style <= BillStyle::Communication) return &kStationPlan;
    if (style == BillStyle::OverheadLine || style == BillStyle::CableLine) return &kLinePlan;
    return nullptr;
}

/// What both directors begin a workbook with.
void BuildCommonParts(IExcelBuilder& builder, const Plan& plan) {
    builder.Build();
    plan.opening(builder);
    builder.BuildStep10();
    builder.BuildStep9();
    builder.BuildStep11();
}

}  // namespace

void CheckExportDirect::Direct(BillStyle style, IProgressSink* /*progress*/) {
    const Plan* plan = PlanFor(style);
    if (!plan) return;
    BuildCommonParts(builder_, *plan);
    (builder_.*plan->ownStep)();
    builder_.BuildStep8(plan->step8Number);
    builder_.Save();
}

void CompareExportDirect::Direct(BillStyle style, IProgressSink* progress) {
    const Plan* plan = PlanFor(style);
    if (!plan) return;
    const Phase phase = TextToePrjPhaseType(project_.GetProjectInfo().GetValue(L"工程阶段"));
    if (phase != Phase::Bid && phase != Phase::Evaluation) return;

    const CString caption = L"正在导出";
    IBidList& bids = project_.GetBidList();
    if (progress) progress->Begin(caption, bids.GetCount());
    for (const IBidInfo* bid : bids.Entries()) {
        const CString unit = bid->Get(PrjInfo::BidName);
        if (progress) progress->Step(caption + unit);
        // The key has to precede the build: TemplateBuilder claims its output path under the key
        // while it opens the workbook, and would otherwise file this bid under the one before.
        builder_.SetUnitKey(unit);
        BuildCommonParts(builder_, *plan);
        // Step 8 comes before the plan's own step here and after it in the check director, so this
        // call cannot move into the common part.
        builder_.BuildStep8(plan->step8Number);
        (builder_.*plan->ownStep)();
        builder_.Save();
    }
}

void CExportDirect::Start(ProgressStartParam start) {
    if (!start.sink) return;
    director_ = std::make_unique<CompareExportDirect>(project_, builder_);
    DirectByBillStyle(start.sink);
}

void CExportDirect::StartCheck() {
    director_ = std::make_unique<CheckExportDirect>(builder_);
    DirectByBillStyle(nullptr);
}

void CExportDirect::DirectByBillStyle(IProgressSink* progress) {
    director_->Direct(project_.GetProjectInfo().GetStyle(), progress);
}

}  // namespace ledgerbridge::Export
