#pragma once

#include <memory>
#include <vector>

#include "platform/lattice/cstring.h"

namespace ledgerbridge {

/// The tree in which the host's analysis hands its findings to the report writers. The number and the flags
/// mean what the host wants them to; the writers read the texts, the type key and the children.
struct ReportTreeNode {
    static constexpr int kNoNumber = -1;

    /// An empty root.
    ReportTreeNode() = default;
    /// Without a caption, what precedes the "@" of `title` is the caption. The key is made from the title,
    /// or from the caption when there is none.
    ReportTreeNode(int nodeNumber, TextView nodeCaption, TextView value, TextView title, TextView kind);

    /// The text without the differences that two typists would make: case, full-width forms, curly
    /// quotation marks, line breaks, blanks and the multiplication sign.
    static CString NormalizeKey(TextView text);

    /// Appends a child with that caption.
    ReportTreeNode& AddChild(TextView childCaption, TextView kind = {});

    CString key;
    /// For instance an item code.
    CString caption;
    CString thirdText;
    CString fourthText;
    CString fifthText;
    int number = kNoNumber;
    bool firstFlag = false;
    bool secondFlag = true;
    /// The kind of finding.
    CString typeKey;
    std::vector<std::unique_ptr<ReportTreeNode>> children;
    bool lastFlag = false;
};

}  // namespace ledgerbridge
