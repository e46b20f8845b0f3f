#include "platform/NumberText.h"

#include "platform/Exceptions.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

char g_separator = 0;  // 0: not yet taken from the locale

std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void FormatError(std::string_view specifier)
{
    throw EConvertError("Format '" + std::string(specifier) + "' invalid or incompatible with argument");
}

// One double with `decimals` digits after the point, fixed or scientific, as
// printf gives it in the "C" locale whatever locale the process runs in (Qt sets
// the user's), in a buffer as long as the text needs: a fixed buffer would cut it.
std::string PrintDouble(std::chars_format format, int decimals, double magnitude)
{
    // Sign, 309 digits before the point of the largest double, the point, the
    // decimals, an exponent of at most "e+308".
    std::string s(static_cast<std::size_t>(decimals) + 320, '\0');
    const auto [end, ec] = std::to_chars(s.data(), s.data() + s.size(), magnitude, format, decimals);
    PLATFORM_ASSERT(ec == std::errc());
    s.resize(static_cast<std::size_t>(end - s.data()));
    return s;
}

// A decimal rounded to fewer digits can land beyond the largest double
// ("1.79769313486232e308"), which no parser reads back. Such a text steps one
// unit of its last digit towards zero, below the value it stands for.
void KeepFinite(std::string& printed)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(printed.data(), printed.data() + printed.size(), value);
    if (ec != std::errc::result_out_of_range || printed.find("e-") != std::string::npos)
        return;  // in range, or (never from a printed double) below the smallest
    const auto e = printed.find_first_of("eE");
    PLATFORM_ASSERT(e != std::string::npos);
    for (std::size_t i = e; i-- > 0;) {
        if (!IsDigit(printed[i]))
            continue;
        if (printed[i] != '0') {
            --printed[i];
            return;
        }
        printed[i] = '9';
    }
}

std::string WithSeparator(std::string s, char separator)
{
    if (separator != '.')
        for (char& c : s)
            if (c == '.')
                c = separator;
    return s;
}

// Digits of |value| rounded to `decimals` places, with `separator`; no sign.
std::string FixedDigits(double magnitude, int decimals, char separator)
{
    return WithSeparator(PrintDouble(std::chars_format::fixed, decimals, magnitude), separator);
}

bool AllZeroDigits(const std::string& s)
{
    for (char c : s)
        if (IsDigit(c) && c != '0')
            return false;
    return true;
}

std::string NonFinite(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string FormatFixed(double value, int decimals, char separator)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    std::string digits = FixedDigits(std::fabs(value), decimals, separator);
    // A value that rounds to zero carries no sign.
    if (std::signbit(value) && !AllZeroDigits(digits))
        return "-" + digits;
    return digits;
}

// d.ddd E+ddd: `decimals` digits after the point, exponent sign always, at least
// three exponent digits.
std::string FormatScientific(double value, int decimals, char separator)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    std::string s = PrintDouble(std::chars_format::scientific, decimals, std::fabs(value));
    KeepFinite(s);
    const auto e = s.find('e');
    const std::string mantissa = WithSeparator(s.substr(0, e), separator);
    const int exponent = std::atoi(s.c_str() + e + 1);
    char expBuf[16];
    std::snprintf(expBuf, sizeof expBuf, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    const bool negative = std::signbit(value) && !AllZeroDigits(mantissa);
    return (negative ? "-" : "") + mantissa + expBuf;
}

std::string FormatGeneral(double value, int precision, char separator)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    if (value == 0)
        return "0";
    if (precision < 1 || precision > 18)
        precision = 15;
    std::string s = PrintDouble(std::chars_format::scientific, precision - 1, std::fabs(value));
    KeepFinite(s);
    const auto e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (IsDigit(s[i]))
            digits += s[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent >= -5 && exponent < precision) {
        if (exponent < 0) {
            out += '0';
            out += separator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole);
                out += separator;
                out += digits.substr(whole);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += separator;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

std::string Pad(std::string s, int width, bool left)
{
    if (width > 0 && static_cast<int>(s.size()) < width) {
        const std::string fill(static_cast<std::size_t>(width) - s.size(), ' ');
        s = left ? s + fill : fill + s;
    }
    return s;
}

}  // namespace

char DecimalSeparator()
{
    if (g_separator == 0) {
        const QString point = QLocale::system().decimalPoint();
        g_separator = (point.size() == 1 && point[0].unicode() < 128) ? static_cast<char>(point[0].unicode()) : '.';
    }
    return g_separator;
}

void SetDecimalSeparator(char separator) { g_separator = separator; }

bool TryStrToInt(std::string_view text, int& value)
{
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-')
            return false;
    }
    if (s.empty())
        return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    value = v;
    return true;
}

int StrToInt(std::string_view text)
{
    int v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

namespace {

// The decimal exponent of a number's first digit other than 0 ("0.05" and
// "5e-2" give -2), with the exponent's digits counted only so far that the
// sum cannot overflow: enough to tell a number beyond the doubles at either
// end. `mantissa` holds digits and at most one '.'; it has a digit other than 0.
long long LeadingExponent(std::string_view mantissa, std::string_view exponent)
{
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    PLATFORM_ASSERT(first != std::string_view::npos);
    long long lead = first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    constexpr long long Far = 1'000'000'000'000LL;  // beyond any text's length
    long long e = 0;
    bool negative = false;
    for (const char c : exponent) {
        if (c == '-')
            negative = true;
        else if (IsDigit(c))
            e = std::min(e * 10 + (c - '0'), Far);
    }
    return lead + (negative ? -e : e);
}

}  // namespace

TFloatTextFault ParseFloat(std::string_view text, double& value)
{
    const std::string_view t = Trim(text);
    std::string s;
    s.reserve(t.size());
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    int mantissaDigits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (IsDigit(c)) {
            s += c;
            ++mantissaDigits;
        } else if ((c == '.' || c == DecimalSeparator()) && !point) {
            s += '.';
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return TFloatTextFault::NotANumber;
    const std::size_t mantissaEnd = s.size();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        s += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            s += t[i++];
        int expDigits = 0;
        for (; i < t.size() && IsDigit(t[i]); ++i, ++expDigits)
            s += t[i];
        if (expDigits == 0)
            return TFloatTextFault::NotANumber;
    }
    if (i != t.size())
        return TFloatTextFault::NotANumber;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // Out of range is the only failure left: a number whose first digit stands
    // above the units is beyond the largest double, one below them nearer to 0
    // than the smallest (a text of 0 reads as 0).
    if (ec == std::errc::result_out_of_range) {
        const std::string_view mantissa(s.data(), mantissaEnd);
        const std::string_view exponent = std::string_view(s).substr(std::min(mantissaEnd + 1, s.size()));
        return LeadingExponent(mantissa, exponent) >= 0 ? TFloatTextFault::TooLarge : TFloatTextFault::TooSmall;
    }
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return TFloatTextFault::NotANumber;
    value = negative ? -v : v;
    return TFloatTextFault::None;
}

std::string FloatTextFaultReason(TFloatTextFault fault)
{
    switch (fault) {
    case TFloatTextFault::TooLarge:
        return "is too large a number";
    case TFloatTextFault::TooSmall:
        return "is too small a number";
    default:
        return "is not a valid floating point value";
    }
}

bool TryStrToFloat(std::string_view text, double& value) { return ParseFloat(text, value) == TFloatTextFault::None; }

double StrToFloat(std::string_view text)
{
    double v = 0;
    const TFloatTextFault fault = ParseFloat(text, v);
    if (fault != TFloatTextFault::None)
        throw EConvertError("'" + std::string(text) + "' " + FloatTextFaultReason(fault));
    return v;
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args, char separator)
{
    std::string out;
    auto arg = args.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool left = false;
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        // Digits beyond the limit only mark the number as too large, so it never
        // overflows while it is read.
        const auto readNumber = [&] {
            int n = 0;
            while (i < format.size() && IsDigit(format[i]))
                n = std::min(n * 10 + (format[i++] - '0'), kMaxFormatWidth + 1);
            return n;
        };
        int width = -1;
        if (i < format.size() && IsDigit(format[i]))
            width = readNumber();
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = readNumber();
        }
        if (i >= format.size())
            FormatError(format.substr(start));
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i++])));
        const std::string_view specifier = format.substr(start, i - start);
        if (width > kMaxFormatWidth || precision > kMaxFormatWidth)
            throw EConvertError("Format '" + std::string(specifier) + "': width and precision may not exceed "
                                + std::to_string(kMaxFormatWidth));
        if (arg == args.end())
            FormatError(specifier);
        const FormatArg& a = *arg++;
        std::string text;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            const long long* v = std::get_if<long long>(&a);
            if (!v)
                FormatError(specifier);
            long long n = *v;
            if (type == 'u')
                n = static_cast<long long>(static_cast<unsigned int>(n));
            // The magnitude is taken unsigned: negating the most negative value overflows.
            const auto bits = static_cast<unsigned long long>(n);
            const unsigned long long magnitude = n < 0 ? 0ull - bits : bits;
            char buf[32];
            if (type == 'x')
                std::snprintf(buf, sizeof buf, "%llX", bits);
            else
                std::snprintf(buf, sizeof buf, "%llu", magnitude);
            std::string digits(buf);
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            text = (n < 0 && type == 'd' ? "-" : "") + digits;
            break;
        }
        case 'f':
        case 'n':
        case 'e':
        case 'g': {
            const double* v = std::get_if<double>(&a);
            if (!v)
                FormatError(specifier);
            if (type == 'e')
                text = FormatScientific(*v, precision < 0 ? 15 : precision, separator);
            else if (type == 'g')
                text = FormatGeneral(*v, precision < 0 ? 15 : precision, separator);
            else
                text = FormatFixed(*v, precision < 0 ? 2 : precision, separator);
            break;
        }
        case 's': {
            const std::string* v = std::get_if<std::string>(&a);
            if (!v)
                FormatError(specifier);
            text = precision >= 0 ? v->substr(0, static_cast<std::size_t>(precision)) : *v;
            break;
        }
        default:
            FormatError(specifier);
        }
        out += Pad(std::move(text), width, left);
    }
    return out;
}

std::string FloatToStrF(double value, char separator) { return FormatGeneral(value, 15, separator); }

std::string FloatToStrExactF(double value, char separator)
{
    std::string text;
    for (int precision = 15; precision <= 17; ++precision) {
        text = FormatGeneral(value, precision, separator);
        double back = 0;
        if (!std::isfinite(value) || (TryStrToFloat(text, back) && back == value))
            break;
    }
    return text;
}

std::string FormatWhole(std::string_view format, double value)
{
    std::string text = Format(format, value);
    double shown = 0;
    if (!TryStrToFloat(text, shown) || shown != value)
        text = FloatToStrExact(value);
    return text;
}

std::string IntToStr(long long value) { return std::to_string(value); }

namespace {
// A whole double as a 64-bit integer; NaN and values that do not fit raise.
std::int64_t WholeToInt64(double whole)
{
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        throw Exception("Invalid floating point operation");
    return static_cast<std::int64_t>(whole);
}
}  // namespace

std::int64_t Round(double value) { return WholeToInt64(std::nearbyint(value)); }

std::int64_t Trunc(double value) { return WholeToInt64(std::trunc(value)); }

}  // namespace platform
