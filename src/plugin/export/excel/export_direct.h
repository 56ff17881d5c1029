#pragma once

#include <memory>

#include "api/progress.h"
#include "platform/basewerk/project.h"

// A director knows in which order the parts of a report workbook are built for each bill style; a builder
// knows how. Directors borrow their project and their builder.

namespace ledgerbridge::Export {

/// Reused from bid to bid. It reports its own failures: a director goes on with the next call.
class IExcelBuilder {
public:
    virtual ~IExcelBuilder() = default;

    /// Opens the workbook and adds the named formats.
    virtual void Build() = 0;
    /// Writes the workbook and releases it.
    virtual void Save() = 0;

    // Each builds one part of the workbook.
    virtual void BuildStep3() = 0;
    virtual void BuildStep4() = 0;
    virtual void BuildStep5() = 0;
    virtual void BuildStep6() = 0;
    virtual void BuildStep7() = 0;
    virtual void BuildStep8(int number) = 0;
    virtual void BuildStep9() = 0;
    virtual void BuildStep10() = 0;
    virtual void BuildStep11() = 0;

    /// Names the bid that the next `Build` and `Save` are for.
    virtual void SetUnitKey(TextView unit) = 0;
};

class IExportDirect {
public:
    /// Does nothing for a style that is not one of the main grid's. `progress` may be null.
    virtual void Direct(BillStyle style, IProgressSink* progress) = 0;
    virtual ~IExportDirect() = default;
};

/// Builds one check workbook, without showing progress.
class CheckExportDirect final : public IExportDirect {
public:
    explicit CheckExportDirect(IExcelBuilder& builder) : builder_(builder) {}

    void Direct(BillStyle style, IProgressSink* progress) override;

private:
    IExcelBuilder& builder_;
};

/// Builds one comparison workbook per bid, in the bid and evaluation phases.
class CompareExportDirect final : public IExportDirect {
public:
    CompareExportDirect(IProject& project, IExcelBuilder& builder) : project_(project), builder_(builder) {}

    void Direct(BillStyle style, IProgressSink* progress) override;

private:
    IProject& project_;
    IExcelBuilder& builder_;
};

/// A director as a task that a host can run with a progress display.
class CExportDirect final : public IProgresser {
public:
    CExportDirect(IProject& project, IExcelBuilder& builder) : project_(project), builder_(builder) {}

    /// This task imports nothing.
    bool Run(ImportTaskParam*, IProgressSink*) override { return false; }
    /// Runs the comparison director; does nothing when `start` has no progress sink.
    void Start(ProgressStartParam start) override;
    /// Runs the check director.
    void StartCheck();

private:
    void DirectByBillStyle(IProgressSink* progress);

    IProject& project_;
    IExcelBuilder& builder_;
    std::unique_ptr<IExportDirect> director_;
};

}  // namespace ledgerbridge::Export
