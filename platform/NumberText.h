#pragma once
// Numbers as text: parsing typed numbers, Delphi-style Format, the general float
// format, and rounding. On screen the user's decimal separator is used; files
// always use '.' (the *Invariant forms).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace platform {

// The user's decimal separator, taken from the system locale at first use.
char DecimalSeparator();
// Overrides it (tests, or a program that wants '.' everywhere).
void SetDecimalSeparator(char separator);

// Parses the whole text (surrounding blanks allowed) as a decimal 32-bit integer
// with an optional sign. Raises EConvertError naming the text.
int StrToInt(std::string_view text);

// Parses the whole text as a finite double: optional sign, digits with at most
// one '.' or user's separator, optional exponent. No group separators, nan or
// inf. Raises EConvertError naming the text and what is wrong with it ("'1e-400'
// is too small a number").
double StrToFloat(std::string_view text);

// Non-throwing forms; return false on a bad text.
bool TryStrToInt(std::string_view text, int& value);
bool TryStrToFloat(std::string_view text, double& value);

// Why a text is no number StrToFloat takes.
enum class TFloatTextFault {
    None,
    NotANumber,  // not of the form StrToFloat reads
    TooLarge,    // beyond the largest double
    // Other than 0, yet nearer to 0 than the smallest double (denormals are
    // numbers): it would read as 0.
    TooSmall,
};
// TryStrToFloat, saying why a text is refused; value is set only for None.
TFloatTextFault ParseFloat(std::string_view text, double& value);
// What is wrong with a refused text, after the text itself: "is not a valid
// floating point value", "is too large a number", "is too small a number".
std::string FloatTextFaultReason(TFloatTextFault fault);

using FormatArg = std::variant<long long, double, std::string>;

// The widest field and the most decimals a format may ask for: no window or file
// needs more, and a larger number is a typing mistake that would build a huge text.
inline constexpr int kMaxFormatWidth = 1024;

// Delphi-style Format: %[-][width][.precision]type with type d, u, x, f, e, g,
// n, s and %%. %.3e gives "1.250E-004". A type that does not match its argument,
// or a width or precision above kMaxFormatWidth, raises EConvertError naming the
// specifier.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args, char separator);
inline std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args, char separator)
{
    return FormatArgs(format, std::span<const FormatArg>(args.begin(), args.size()), separator);
}

namespace detail {
inline FormatArg ToArg(double v) { return v; }
inline FormatArg ToArg(float v) { return static_cast<double>(v); }
template <class I>
requires std::is_integral_v<I>
inline FormatArg ToArg(I v) { return static_cast<long long>(v); }
inline FormatArg ToArg(std::string v) { return v; }
inline FormatArg ToArg(const char* v) { return std::string(v); }
inline FormatArg ToArg(std::string_view v) { return std::string(v); }
}  // namespace detail

// With the user's decimal separator (windows).
template <class... A>
std::string Format(std::string_view format, const A&... args)
{
    return FormatArgs(format, {detail::ToArg(args)...}, DecimalSeparator());
}

// With '.' (files).
template <class... A>
std::string FormatInvariant(std::string_view format, const A&... args)
{
    return FormatArgs(format, {detail::ToArg(args)...}, '.');
}

// General format: up to 15 significant digits; fixed notation when the magnitude
// is at least 0.00001 and at most 15 digits stand before the point, otherwise
// scientific with the fewest exponent digits ("1.5E-6"). Trailing zeros dropped.
std::string FloatToStrF(double value, char separator);
inline std::string FloatToStr(double value) { return FloatToStrF(value, DecimalSeparator()); }
inline std::string FloatToStrInvariant(double value) { return FloatToStrF(value, '.'); }

// The general format with the fewest significant digits (15 to 17) that read back
// as exactly this value, for messages naming a refused value: one just beside a
// bound never reads as the bound. Equal to FloatToStrF where 15 digits suffice.
std::string FloatToStrExactF(double value, char separator);
inline std::string FloatToStrExact(double value) { return FloatToStrExactF(value, DecimalSeparator()); }
inline std::string FloatToStrExactInvariant(double value) { return FloatToStrExactF(value, '.'); }

// The number in its designed format where that reads back as the number
// itself; otherwise the shortest text that does (FloatToStrExact): "%.3f"
// shows 0.8 as "0.800" but 0.0001 as "0.0001", never "0.000".
std::string FormatWhole(std::string_view format, double value);

std::string IntToStr(long long value);

// Rounds to the nearest integer, halves to even. Raises on a value that is not
// finite or does not fit.
std::int64_t Round(double value);
// Drops the fraction. Raises on a value that is not finite or does not fit.
std::int64_t Trunc(double value);

}  // namespace platform
