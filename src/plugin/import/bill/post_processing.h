#pragma once

#include <map>
#include <set>

#include "platform/lattice/files.h"
#include "platform/lattice/text_map.h"
#include "reportdata/trpt_document.h"

// What the steps that correct a project file's reports have in common.

namespace ledgerbridge {

/// The items of the material and equipment tables, each as its code followed by its name.
using MaterialKeys = std::set<CString>;

enum class PruneMode {
    Summary,
    /// Also drops the fee rows, and numbers the rest.
    Bill,
};

/// One section of the preparation notes; the rows include its heading.
struct SectionRange {
    CString title;
    int firstRow = -1;
    int lastRow = -1;
};
/// By heading. Notes without any have one entry, under the empty text.
using SectionMap = std::map<CString, SectionRange>;

struct DescriptionSections {
    SectionMap sections;
    /// The headings of the design basis and the project investment; empty when there is none.
    CString basis;
    CString investment;
};

/// A material or a piece of equipment that the owner purchases.
struct PurchaseRecord {
    CString code;
    CString name;
    CString model;
    CString unit;
    /// The quantity as the source writes it.
    CString formula;
    CString price;
};

/// Per cent, by trade followed by item name.
using FeeRates = TextMap<CString>;

/// The folders above a file may be called anything, so only its own name is looked at.
inline bool FileNameContains(TextView path, TextView part) {
    return CFileToolkit::GetFileLogicName(path).Contains(part);
}

inline bool IsReportData(TextView path, TextView reportName) {
    return CFileToolkit::LowerExtension(path) == L".trpt" &&
           CFileToolkit::GetFileBaseName(path) == reportName;
}

/// Loads the file, lets `edit` change the document, and saves it.
template <class Edit>
void EditReportData(TextView path, Edit edit) {
    CTrptDocumentEx document;
    document.LoadFromFile(path);
    edit(document);
    document.SaveToFile(path);
}

}  // namespace ledgerbridge
