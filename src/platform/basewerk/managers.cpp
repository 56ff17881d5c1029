/*
 * Holds one process-wide set of borrowed manager pointers, which a `ScopedManagers` swaps in for
 * its lifetime and the getters read at each call.
 */
#include "platform/basewerk/managers.h"

#include <utility>

#include "platform/lattice/exception.h"

namespace ledgerbridge::Basewerk {
namespace {

// Every pointer is null until a scope installs a set.
Managers installed;

template <class Manager>
const Manager& Supplied(const Manager* manager) {
    if (!manager) throw CCoreException(L"the host has not supplied a configuration manager");
    return *manager;
}

}  // namespace

// Replaces the whole set without merging: a manager left null here is missing during this scope,
// even if an outer scope supplied it.
ScopedManagers::ScopedManagers(const Managers& managers) : previous_(std::exchange(installed, managers)) {}

// Scopes must end in reverse order of creation. If A, then B, are created and A ends first, B's
// end reinstalls A's pointers.
ScopedManagers::~ScopedManagers() {
    installed = previous_;
}

const IPathManager& GetPathMgr() {
    return Supplied(installed.paths);
}
const ISystemInfo& GetSystemInfo() {
    return Supplied(installed.system);
}
const ICtrlConfigMgr& GetCtrlCfgMgr() {
    return Supplied(installed.controls);
}
const IRptRelMgr& GetRptRelMgr() {
    return Supplied(installed.relations);
}
const ITrptAnalysisCfg& GetTrptAnalysisCfgMgr() {
    return Supplied(installed.captions);
}
const IExcelCheckConfig& GetExcelCheckMgr() {
    return Supplied(installed.excelChecks);
}
const IRptChkCmpMgr& GetRptChkCmpMgr() {
    return Supplied(installed.checks);
}
const IScoreParam& GetScoreParam() {
    return Supplied(installed.scoreParams);
}
const ISamePriceShowConfig& GetSamePriceConfigMgr() {
    return Supplied(installed.samePrice);
}
const INewConfigMgr& GetNewConfigMgr() {
    return Supplied(installed.newConfig);
}

}  // namespace ledgerbridge::Basewerk
