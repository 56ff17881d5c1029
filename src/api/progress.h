#pragma once

#include "platform/lattice/cstring.h"

namespace ledgerbridge {

class IProject;

/// The host's progress display. Wherever one is passed it may be null.
class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void Begin(TextView caption, int steps) = 0;
    virtual void Step(TextView text) = 0;
};

class IProgressTarget {
public:
    virtual ~IProgressTarget() = default;
    virtual void OnProgress(int value) = 0;
};

struct ImportTaskParam {
    IProject* project = nullptr;
    CString sourcePath;
    /// Set by `Run`.
    CString error;
    bool save = false;
    bool limitPrice = false;
    /// Set by `Run`.
    bool result = false;
};

struct ProgressStartParam {
    IProgressSink* sink = nullptr;
    CString text;
    int number = 0;
};

/// A task that a host can run with a progress display.
class IProgresser {
public:
    virtual ~IProgresser() = default;
    virtual bool Run(ImportTaskParam* task, IProgressSink* sink) = 0;
    virtual void Start(ProgressStartParam start) = 0;
};

}  // namespace ledgerbridge
