/*
 * Reads a stream in 64 KiB chunks and cuts it into lines. Fill refills the buffer and drops a
 * leading UTF-8 byte order mark. ReadLine scans for CR, LF or Ctrl-Z, appending across refills
 * until a line ends. Pos_, End_, SkipLF_ and Ended_ carry over between calls, so a CR closing one
 * chunk still swallows an LF opening the next. QuotedText escapes the same control bytes
 * FindControlCharacter reports.
 */
#include "platform/TextLineReader.h"

#include <filesystem>

namespace platform {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }
}  // namespace

TTextLineReader::TTextLineReader(std::istream& in, std::size_t maxLineLength, TCtrlZ ctrlZ)
    : In_(in), MaxLineLength_(maxLineLength), CtrlZEndsText_(ctrlZ == TCtrlZ::EndsText), Buffer_(kChunk)
{
}

bool TTextLineReader::Fill()
{
    // Once ended, the reader never reads again, so a Ctrl-Z or an over-long line stays the end
    // even if the stream holds more.
    if (Ended_)
        return false;
    In_.read(Buffer_.data(), static_cast<std::streamsize>(Buffer_.size()));
    const std::streamsize got = In_.gcount();
    if (In_.bad()) {
        Failed_ = true;
        Ended_ = true;
        return false;
    }
    Pos_ = 0;
    End_ = static_cast<std::size_t>(got);
    if (got == 0)
        Ended_ = true;
    // The first read fills the buffer unless the text ends first, so it holds
    // a whole mark or none.
    if (AtStart_) {
        AtStart_ = false;
        if (std::string_view(Buffer_.data(), End_).starts_with(kByteOrderMark)) {
            Pos_ = kByteOrderMark.size();
            // A buffer holding only the mark reads on, so a successful Fill always leaves at least
            // one byte.
            if (Pos_ == End_)
                return Fill();
        }
    }
    return got > 0;
}

bool TTextLineReader::ReadLine(std::string& line)
{
    line.clear();
    bool any = false;  // a character or a line end seen for this line
    for (;;) {
        if (Pos_ == End_ && !Fill())
            break;
        // Only the first byte after a CR is tested; SkipLF_ survives a refill, so a CR LF split
        // across chunks is still one line end.
        if (SkipLF_) {
            SkipLF_ = false;
            if (Buffer_[Pos_] == '\n') {
                ++Pos_;
                continue;
            }
        }
        const char* begin = Buffer_.data() + Pos_;
        const char* end = Buffer_.data() + End_;
        const char* p = begin;
        while (p != end && *p != '\r' && *p != '\n' && !(*p == '\x1A' && CtrlZEndsText_))
            ++p;
        const auto length = static_cast<std::size_t>(p - begin);
        // Checked before appending, so a line of exactly MaxLineLength_ passes: with limit 10, six
        // kept bytes plus five more throws.
        if (line.size() + length > MaxLineLength_) {
            ++LineNumber_;
            Ended_ = true;
            Pos_ = End_;
            throw ELineTooLong("the line is longer than " + std::to_string(MaxLineLength_) + " characters");
        }
        line.append(begin, length);
        any = any || length > 0;
        Pos_ += length;
        if (p == end)
            continue;
        if (*p == '\x1A') {
            Ended_ = true;
            // With Ended_ set and the buffer emptied, every later ReadLine returns false.
            Pos_ = End_ = 0;
            break;
        }
        SkipLF_ = *p == '\r';
        ++Pos_;
        ++LineNumber_;
        return true;
    }
    // A last line without a line end counts only if it has a character, so text ending in a line
    // end yields no extra empty line.
    if (!any)
        return false;
    ++LineNumber_;
    return true;
}

bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::size_t FindControlCharacter(std::string_view text, bool tabIsBlank)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (IsControl(static_cast<unsigned char>(text[i])) && !(tabIsBlank && text[i] == '\t'))
            return i;
    return std::string_view::npos;
}

std::string QuotedText(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // For example, a tab (byte 0x09) becomes \x09.
        if (IsControl(byte)) {
            quoted += "\\x";
            quoted += Hex[byte >> 4];
            quoted += Hex[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace platform
