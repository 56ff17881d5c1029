#pragma once

#include <optional>

#include "platform/lattice/cstring.h"

// Numbers to and from text. Nothing here depends on the locale.

namespace ledgerbridge {

namespace DataConvert {

/// As a count of decimal places: do not round, or compare with the default tolerance.
inline constexpr int kFullPrecision = -1;

/// The shortest plain decimal that reads back, without exponent or "-0"; "0" for what is not finite.
/// With `places` of 0 or more the value is rounded first, and `padZeros` keeps exactly that many.
CString Float2Text(double value, int places = kFullPrecision, bool padZeros = false);
CString Long2Text(long long value);
CString Bool2Text(bool value);

/// Rounds halves away from zero as a person reads the decimal: 1.005 to two places is 1.01.
double FloatRound2(double value, int places);
inline double FloatRound(double value, int places) {
    return FloatRound2(value, places);
}

/// The result of a sum or difference without the error of binary arithmetic, so that it can be compared with
/// a decimal bound. `size` is about that of the largest term; 13 digits of it are kept.
double Settled(double value, double size);

/// Whether the two differ by less than half a unit of the last of `places` (by default, 1e-9).
bool FloatEqual(double a, double b, int places = kFullPrecision);

/// Exact equality; `CString`'s `==` is the same test.
inline bool StringEqual(TextView a, TextView b) {
    return a == b;
}

}  // namespace DataConvert

namespace CStringToolkit {

/// The leading number of the text, after white space; 0 when there is none. Always finite.
double StrToDouble(TextView text);
/// The number that the text is, white space around it aside; nothing for any other text.
std::optional<double> ParseNumber(TextView text);
/// The leading whole number of the text, saturated to the range of `int`; 0 when there is none.
int StrToIntW(TextView text);
/// A computed number as a spreadsheet shows it, with at most 15 digits: 0.1 + 0.2 gives "0.3".
CString DblToStr(double value);

}  // namespace CStringToolkit

}  // namespace ledgerbridge
