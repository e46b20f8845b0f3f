// Number text on any bytes. The first byte picks what is tried:
//   0 (mod 3) parsing: byte 1 picks the user's separator ('.' even, ',' odd), the
//     rest is the text;
//   1 Format: byte 1 the separator, byte 2 the number of arguments (mod 6), then
//     per argument a type byte (mod 3: integer, double, string) and its value
//     (8 bytes little-endian, or a length byte and the characters); the rest is
//     the format string;
//   2 a double and a 64-bit integer from the same 8 bytes, formatted and read back,
//     then 2 bytes (little-endian, mod 1025) giving the decimals of "%.*f" and "%.*e".
#include "fuzz/FuzzTargets.h"

#include "platform/Exceptions.h"
#include "platform/NumberText.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz {

namespace {

class TBytes {
public:
    TBytes(const std::uint8_t* data, std::size_t size) : Data_(data), Size_(size) {}
    std::uint8_t Byte() { return Pos_ < Size_ ? Data_[Pos_++] : 0; }
    std::uint64_t Word()
    {
        std::uint64_t v = 0;
        for (int k = 0; k < 8; ++k)
            v |= std::uint64_t(Byte()) << (8 * k);
        return v;
    }
    std::string Text(std::size_t n)
    {
        n = std::min(n, Size_ - Pos_);
        std::string s(reinterpret_cast<const char*>(Data_ + Pos_), n);
        Pos_ += n;
        return s;
    }
    std::string Rest() { return Text(Size_ - Pos_); }

private:
    const std::uint8_t* Data_;
    std::size_t Size_;
    std::size_t Pos_ = 0;
};

double AsDouble(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Text the program writes reads back, within the digits it shows.
void ExpectReadsBack(const std::string& text, double value, double relative)
{
    double back = 0;
    Expect(platform::TryStrToFloat(text, back), "a formatted number reads back");
    Expect(std::fabs(back - value) <= std::fabs(value) * relative, "a formatted number reads back as itself");
}

void Parsing(TBytes& in)
{
    platform::SetDecimalSeparator(in.Byte() % 2 ? ',' : '.');
    const std::string text = in.Rest();
    int i = 0;
    if (platform::TryStrToInt(text, i))
        Expect(platform::StrToInt(platform::IntToStr(i)) == i, "an integer reads back");
    double d = 0;
    if (platform::TryStrToFloat(text, d)) {
        Expect(std::isfinite(d), "parsed numbers are finite");
        ExpectReadsBack(platform::FloatToStrF(d, '.'), d, 1e-14);
    }
}

void Formatting(TBytes& in)
{
    const char separator = in.Byte() % 2 ? ',' : '.';
    std::vector<platform::FormatArg> args;
    for (int n = in.Byte() % 6; n > 0; --n) {
        switch (in.Byte() % 3) {
        case 0:
            args.emplace_back(static_cast<long long>(in.Word()));
            break;
        case 1:
            args.emplace_back(AsDouble(in.Word()));
            break;
        default:
            args.emplace_back(in.Text(in.Byte()));
            break;
        }
    }
    const std::string format = in.Rest();
    try {
        const std::string text = platform::FormatArgs(format, args, separator);
        if (format.find('%') == std::string::npos)
            Expect(text == format, "a format without specifiers is its own text");
    } catch (const platform::EConvertError&) {
    }
}

void RoundTrips(TBytes& in)
{
    const std::uint64_t bits = in.Word();
    const auto n = static_cast<long long>(bits);
    Expect(platform::FormatInvariant("%d", n) == std::to_string(n), "%d gives the decimal digits");
    Expect(platform::IntToStr(n) == std::to_string(n), "IntToStr gives the decimal digits");
    const double v = AsDouble(bits);
    if (!std::isfinite(v))
        return;
    // Every decimal asked for is there: nothing is cut.
    const int decimals = (in.Byte() | in.Byte() << 8) % (platform::kMaxFormatWidth + 1);
    const std::string precision = "%." + std::to_string(decimals);
    const std::string fixed = platform::FormatInvariant(precision + "f", v);
    const std::size_t point = fixed.find('.');
    Expect(decimals == 0 ? point == std::string::npos : fixed.size() - point - 1 == std::size_t(decimals),
           "%.*f gives every decimal");
    const std::string scientific = platform::FormatInvariant(precision + "e", v);
    const std::size_t e = scientific.find('E');
    Expect(e != std::string::npos && scientific.size() - e >= 5, "%.*e ends in its exponent");
    Expect(decimals == 0 || scientific.find('.') + decimals + 1 == e, "%.*e gives every decimal");
    ExpectReadsBack(platform::FloatToStrInvariant(v), v, 1e-14);
    ExpectReadsBack(platform::FormatInvariant("%.14e", v), v, 1e-14);
    ExpectReadsBack(platform::FormatInvariant("%.3e", v), v, 1e-3);
    try {
        Expect(std::fabs(static_cast<double>(platform::Round(v)) - v) <= 0.5, "rounding moves at most a half");
        Expect(std::fabs(static_cast<double>(platform::Trunc(v))) <= std::fabs(v), "truncation moves towards 0");
    } catch (const platform::Exception&) {
        Expect(std::fabs(v) >= 9.2e18, "only values beyond 64 bits are refused");
    }
}

}  // namespace

void FuzzNumberText(const std::uint8_t* data, std::size_t size)
{
    TBytes in(data, size);
    switch (in.Byte() % 3) {
    case 0:
        Parsing(in);
        break;
    case 1:
        Formatting(in);
        break;
    default:
        RoundTrips(in);
        break;
    }
}

}  // namespace fuzz
