#pragma once

#include <cstddef>

#include "host/sample/tender.h"

// The workbooks that go with the sample's tender. The extension of a path picks the format, and each function
// throws when it cannot write. An index is an item's place in `Bill::items`.

namespace ledgerbridge::host::sample {

/// How the sample's key-bill library knows an item of the tender list.
enum class LibraryFit { Full, OtherName, OtherUnit, Absent };
/// Of fifteen items, twelve fit fully.
LibraryFit FitInLibrary(std::size_t index);
/// Fills the sheet of `LibraryKind::Substation`; the other kinds have a header alone.
void WriteKeyBillLibrary(const Bill& list, TextView path);

/// Limits of 10 % above and 15 % below each unit price.
void WritePriceIntervals(const Bill& limitPrice, TextView path);
void WriteOwnerMaterials(TextView path);
/// Changes the quantity of each trade's first item, and adds a measure.
void WriteClarification(const Bill& list, TextView path);

/// Every fourth item is on the key list and every fifth on the random list; the first is on both.
bool IsOnList(ListKind kind, std::size_t index);
/// The key list or the random list of a project in the sample's programme.
void WriteList(const Bill& list, ListKind kind, TextView path, TextView projectName = kProjectName);
/// A package that holds the random list, as a tendering platform hands it out.
void WriteRandomListPackage(const Bill& list, TextView path);

}  // namespace ledgerbridge::host::sample
