// Reading text line by line: every line end, Ctrl-Z, line ends split between
// reads, and the length limit.
#include "platform/TextLineReader.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace platform;

namespace {

std::vector<std::string> LinesOf(const std::string& text, std::size_t limit = 100)
{
    std::istringstream in(text);
    TTextLineReader reader(in, limit);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) {
        lines.push_back(line);
        EXPECT_EQ(reader.LineNumber(), int(lines.size()));
    }
    EXPECT_FALSE(reader.Failed());
    return lines;
}

TEST(TextLineReader, LineEnds)
{
    using Lines = std::vector<std::string>;
    // clang-format off
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\x1A" "b\r\nc", {"a"}},
        {"a\r\n\x1A" "b", {"a"}},
        {"\x1A" "a", {}},
        {"a\r\x1A\n", {"a"}},
    };
    // clang-format on
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(LinesOf(text), lines) << text;
}

// Files whose every byte counts read a Ctrl-Z as a byte of its line.
TEST(TextLineReader, CtrlZAsAByte)
{
    using Lines = std::vector<std::string>;
    const std::pair<std::string, Lines> cases[] = {
        {"a\x1A"
         "b\r\nc",
         {"a\x1A"
          "b",
          "c"}},
        {"a\r\n\x1A", {"a", "\x1A"}},
        {"\x1A", {"\x1A"}},
        {"a\r\x1A\n", {"a", "\x1A"}},
    };
    for (const auto& [text, lines] : cases) {
        std::istringstream in(text);
        TTextLineReader reader(in, 100, TCtrlZ::IsAByte);
        Lines read;
        std::string line;
        while (reader.ReadLine(line))
            read.push_back(line);
        EXPECT_EQ(read, lines) << QuotedText(text);
    }
}

// Editors may start a UTF-8 file with a byte order mark: one, at the very start
// of the text, belongs to no line. Anywhere else, or incomplete, it is text.
TEST(TextLineReader, ByteOrderMarkAtTheStartIsSkipped)
{
    using Lines = std::vector<std::string>;
    const std::string bom = "\xEF\xBB\xBF";
    // clang-format off
    const std::pair<std::string, Lines> cases[] = {
        {bom + "a\r\nb", {"a", "b"}},
        {bom, {}},
        {bom + "\r\n", {""}},
        {bom + bom + "a", {bom + "a"}},
        {"a\r\n" + bom + "b", {"a", bom + "b"}},
        {" " + bom + "a", {" " + bom + "a"}},
        {"\xEF\xBB" "a", {"\xEF\xBB" "a"}},
        {"\xEF\xBB", {"\xEF\xBB"}},
        {bom + "\x1A" "a", {}},
    };
    // clang-format on
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(LinesOf(text), lines) << text;
    // The mark is not counted against the first line's length.
    EXPECT_EQ(LinesOf(bom + std::string(10, 'z'), 10).front().size(), 10u);
}

// Reads go by 64 KiB: a CR LF split between two reads is one line end.
TEST(TextLineReader, LineEndSplitBetweenReads)
{
    const std::string first(64 * 1024 - 1, 'x');
    const std::vector<std::string> lines = LinesOf(first + "\r\nabc\r\n", 1 << 20);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "abc");
    EXPECT_EQ(LinesOf(std::string(200000, 'y') + "\n", 1 << 20).front().size(), 200000u);
}

TEST(TextLineReader, LongerLineRaisesWithItsNumber)
{
    std::istringstream in("ok\r\n" + std::string(11, 'z') + "\r\nnext\r\n");
    TTextLineReader reader(in, 10);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    try {
        reader.ReadLine(line);
        FAIL() << "a long line was read";
    } catch (const ELineTooLong& e) {
        EXPECT_STREQ(e.what(), "the line is longer than 10 characters");
    }
    EXPECT_EQ(reader.LineNumber(), 2);
    // Exactly at the limit is fine.
    EXPECT_EQ(LinesOf(std::string(10, 'z'), 10).front().size(), 10u);
}

}  // namespace

// What a file holds, quoted in a message: whole and readable, whatever bytes
// it has (a NUL would end the message's text).
TEST(QuotedText, EscapesControlCharactersAndKeepsTheRest)
{
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"speed", "\"speed\""},
        {"", "\"\""},
        {"ab\0cd"s, "\"ab\\x00cd\""},
        {"\0\0"s, "\"\\x00\\x00\""},
        {"a\tb\r\n\x1b\x7f", "\"a\\x09b\\x0D\\x0A\\x1B\\x7F\""},
        {"Zürich \"x\" \\", "\"Zürich \"x\" \\\""},  // other bytes as they are
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(QuotedText(text), quoted);
}
