/*
 * Names the records and gives checked access to their bytes, on which the reading and the writing
 * code both build. `Load` and `Store` move one field at an offset, `Append` and `Bytes` build a
 * body from fields and runs of bytes, and `Bits` reaches part of a field through `Load` and
 * `Store`. An offset outside the bytes ends in `Require`, which throws a `FormatError`. Its
 * `LoadFault` travels with it, so that `Read` can tell its caller a damaged file from an encrypted
 * or unsupported one.
 */
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/spreadsheet/load_failure.h"

// The vocabulary of BIFF8: a workbook is a stream of records, each an id, a size and little-endian fields.

namespace ledgerbridge::spreadsheet::xls {

// On a big-endian machine `Load` and `Append` would reverse the bytes of every number, so the
// build stops there.
static_assert(std::endian::native == std::endian::little, "fields are copied as they lie in memory");

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

/// The bytes are not what the format allows, or the book holds what it cannot express. Never leaves the
/// codec.
class FormatError : public std::runtime_error {
public:
    // For `Damaged`, `what` is the expectation that failed, since `Read` puts "the format wants
    // that" in front of it. For other faults it is a sentence of its own, such as "it is
    // encrypted".
    explicit FormatError(const std::string& what, LoadFault fault = LoadFault::Damaged)
        : std::runtime_error(what), fault_(fault) {}

    LoadFault fault() const { return fault_; }

private:
    LoadFault fault_;
};

/// The expectation is said as it should hold: "a sheet lies within the stream".
inline void Require(bool condition, const char* expectation, LoadFault fault = LoadFault::Damaged) {
    if (!condition) throw FormatError(expectation, fault);
}

// The underlying type is fixed, so an id without a name here is still a valid value. Code that
// switches over ids needs a default for those.
enum class RecordId : u16 {
    Formula = 0x0006,
    Eof = 0x000A,
    CalcCount = 0x000C,
    CalcMode = 0x000D,
    CalcPrecision = 0x000E,
    CalcRefMode = 0x000F,
    CalcDelta = 0x0010,
    CalcIter = 0x0011,
    Protect = 0x0012,
    Password = 0x0013,
    Header = 0x0014,
    Footer = 0x0015,
    ExternSheet = 0x0017,
    Name = 0x0018,
    WindowProtect = 0x0019,
    VerticalPageBreaks = 0x001A,
    HorizontalPageBreaks = 0x001B,
    Note = 0x001C,
    Selection = 0x001D,
    Date1904 = 0x0022,
    ExternName = 0x0023,
    LeftMargin = 0x0026,
    RightMargin = 0x0027,
    TopMargin = 0x0028,
    BottomMargin = 0x0029,
    PrintRowCol = 0x002A,
    PrintGrid = 0x002B,
    FilePass = 0x002F,
    Font = 0x0031,
    Continue = 0x003C,
    Window1 = 0x003D,
    Backup = 0x0040,
    Pane = 0x0041,
    CodePage = 0x0042,
    PrinterSettings = 0x004D,
    DefColWidth = 0x0055,
    ExternCacheSheet = 0x0059,
    ExternCacheRow = 0x005A,
    FileSharing = 0x005B,
    WriteAccess = 0x005C,
    Obj = 0x005D,
    CalcSaveRecalc = 0x005F,
    ObjProtect = 0x0063,
    ColInfo = 0x007D,
    Guts = 0x0080,
    WsBool = 0x0081,
    GridSet = 0x0082,
    HCenter = 0x0083,
    VCenter = 0x0084,
    BoundSheet = 0x0085,
    WriteProtect = 0x0086,
    Country = 0x008C,
    HideObj = 0x008D,
    Palette = 0x0092,
    StandardWidth = 0x0099,
    FilterMode = 0x009B,
    FnGroupCount = 0x009C,
    AutoFilterInfo = 0x009D,
    AutoFilter = 0x009E,
    Zoom = 0x00A0,
    Setup = 0x00A1,
    MulRk = 0x00BD,
    MulBlank = 0x00BE,
    Mms = 0x00C1,
    ObProj = 0x00D3,
    RString = 0x00D6,
    DbCell = 0x00D7,
    BookBool = 0x00DA,
    ScenarioProtect = 0x00DD,
    Xf = 0x00E0,
    InterfaceHdr = 0x00E1,
    InterfaceEnd = 0x00E2,
    MergedCells = 0x00E5,
    Background = 0x00E9,
    DrawingGroup = 0x00EB,
    Drawing = 0x00EC,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    ExtSst = 0x00FF,
    TabIds = 0x013D,
    UsesElfs = 0x0160,
    Dsf = 0x0161,
    CustomViewBegin = 0x01AA,
    CustomViewEnd = 0x01AB,
    SupBook = 0x01AE,
    Prot4Rev = 0x01AF,
    CondFmt = 0x01B0,
    CondFmtRule = 0x01B1,
    Validations = 0x01B2,
    TextObject = 0x01B6,
    RefreshAll = 0x01B7,
    Hyperlink = 0x01B8,
    CodeName = 0x01BA,
    Prot4RevPass = 0x01BC,
    ObNoMacros = 0x01BD,
    Validation = 0x01BE,
    RecalcId = 0x01C1,
    Dimensions = 0x0200,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Row = 0x0208,
    Index = 0x020B,
    Array = 0x0221,
    DefaultRowHeight = 0x0225,
    Window2 = 0x023E,
    Rk = 0x027E,
    Style = 0x0293,
    Format = 0x041E,
    SharedFormula = 0x04BC,
    HyperlinkTooltip = 0x0800,
    Bof = 0x0809,
    SheetExt = 0x0862,
    HeaderPicture = 0x0866,
    FeatureHeader = 0x0867,
    Feature = 0x0868,
    XfCrc = 0x087C,
    XfExt = 0x087D,
    PageLayoutView = 0x088B,
    StyleExt = 0x0892,
    Theme = 0x0896,
    HeaderFooter = 0x089C,
    ChartLink = 0x1051,
};

// A 16-bit id and a 16-bit size; the size does not count these four bytes.
inline constexpr std::size_t kRecordHeaderSize = 4;
/// What does not fit goes on in `Continue` records.
inline constexpr std::size_t kMaxRecordBody = 8224;
inline constexpr u16 kBiff8 = 0x0600;
/// Excel 5 and 95 wrote this version.
inline constexpr u16 kBiff5 = 0x0500;

/// What a `Bof` record opens.
enum class Substream : u16 { Globals = 0x05, Worksheet = 0x10, Chart = 0x20, Macros = 0x40 };

/// A type that has one size in the file. `int` is left out on purpose: every field states its width.
template <class T>
concept Field = std::same_as<T, u8> || std::same_as<T, u16> || std::same_as<T, u32> ||
    std::same_as<T, double> || std::is_enum_v<T>;

/// The field at an offset, which is checked.
template <Field T>
T Load(std::string_view bytes, std::size_t at = 0) {
    // Checked before the copy, so a short body throws and nothing is read past its end. An enum
    // comes back with whatever number the file holds, named or not, and the caller has to compare
    // it.
    Require(at + sizeof(T) <= bytes.size(), "a field lies within its record");
    T value;
    // Fields may lie at odd offsets, and a copy needs no alignment where a cast pointer would.
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

template <Field T>
void Store(std::string& bytes, std::size_t at, T value) {
    // Overwrites in place and never lengthens `bytes`; a body grows through `Append`.
    Require(at + sizeof(T) <= bytes.size(), "a field lies within its record");
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

/// Appends fields and runs of bytes.
template <class... Parts>
void Append(std::string& out, const Parts&... parts) {
    // When all the parts are fields, they are packed without padding and appended in one go:
    // `Bytes(u16{1}, u32{2})` gives the six bytes 01 00 02 00 00 00. A mixed list is appended part
    // by part, in the order of the arguments.
    if constexpr ((Field<Parts> && ...)) {
        char bytes[(sizeof(Parts) + ...)];
        char* at = bytes;
        ((std::memcpy(at, &parts, sizeof parts), at += sizeof parts), ...);
        out.append(bytes, sizeof bytes);
    } else if constexpr (sizeof...(Parts) == 1) {
        // A single part that is no field has to convert to a string view. An `int` does not, so a
        // bare `0` fails to compile and the caller must state a width, as in `u16{0}`.
        out.append(std::string_view(parts...));
    } else {
        (Append(out, parts), ...);
    }
}

template <class... Parts>
std::string Bytes(const Parts&... parts) {
    std::string out;
    Append(out, parts...);
    return out;
}

/// Some bits of a field.
template <std::unsigned_integral T>
struct Bits {
    // The offset of the whole field in the body, in bytes; the position of the bits within it
    // follows from `mask`.
    std::size_t at;
    T mask;

    unsigned Get(std::string_view bytes) const {
        // The shift brings the lowest bit of the mask to bit 0: with mask 0x00F0, a field of
        // 0x0A53 gives 5.
        return (Load<T>(bytes, at) & mask) >> std::countr_zero(mask);
    }
    void Set(std::string& bytes, unsigned value) const {
        // Bits outside the mask keep their value, and bits of `value` that do not fit are dropped.
        // With mask 0x00F0, setting 0xC turns 0x0A53 into 0x0AC3.
        Store(bytes, at, T((Load<T>(bytes, at) & ~mask) | (value << std::countr_zero(mask) & mask)));
    }
};

}  // namespace ledgerbridge::spreadsheet::xls
