// The arena file's line tokenizer and classifier.
#include "simulation/InformationLine.h"

#include <gtest/gtest.h>

namespace taviro {
namespace {

using Words = std::vector<std::string>;

// Table-driven tests feed each line to SetLine and Parse on a fresh TInformationLine, then compare
// the words split from it and three flags: object header, ambience header and closing end line. A
// fresh object per case matters because Parse leaves flags set until Clear, as the last test
// shows. A header needs a class word after its name, and a header whose class is TAmbience sets
// the ambience flag in place of the object flag. Word reads the words 1-based, with bounds checks.
struct TokenCase {
    const char* line;
    Words words;
    bool objectHeader = false;
    bool ambienceHeader = false;
    bool end = false;
};

// Blanks and tabs separate words, and a colon also splits. A colon leaves an empty word where only
// a blank or another colon stands before it, as in a::b. A # ends the line only as a word of its
// own, so 0.5#lower stays whole. Keywords match with either case of the first letter only: Object
// and End count, OBJECT and END do not. A line whose first character is # is kept as one word, and
// a line of at most one character gives the single word " ".
const TokenCase kTokenCases[] = {
    {"object Wall1: TWall", {"object", "Wall1", "TWall"}, true},
    {"object Wall1:TWall", {"object", "Wall1", "TWall"}, true},
    {"Object Wall1 :TWall", {"Object", "Wall1", "", "TWall"}, true},
    {"object Wall1 : TWall", {"object", "Wall1", "", "TWall"}, true},
    {"object Wall1: TWall extra", {"object", "Wall1", "TWall", "extra"}, true},
    {"object Mist: TAmbience", {"object", "Mist", "TAmbience"}, false, true},
    {"OBJECT Wall1: TWall", {"OBJECT", "Wall1", "TWall"}},
    {"objects a b", {"objects", "a", "b"}},
    {"Height = 0.5 # lower part", {"Height", "=", "0.5"}},
    {"Height = 0.5#lower", {"Height", "=", "0.5#lower"}},
    {"  Position = 1 2 3  ", {"Position", "=", "1", "2", "3"}},
    {"Height: 0.5", {"Height", "0.5"}},
    {"a::b", {"a", "", "b"}},
    {"::", {"", ""}},
    // Editors indent with tabs: a tab separates as a blank does.
    {"Height\t=\t0.5", {"Height", "=", "0.5"}},
    {"\tobject\tWall1:\tTWall\t", {"object", "Wall1", "TWall"}, true},
    {"\t\tend", {"end"}, false, false, true},
    {"\t\t", {}},
    {"\t# a note", {}},
    {"\t", {" "}},
    {"# a comment: object X: TWall", {"# a comment: object X: TWall"}},
    {"#", {" "}},
    {"x", {" "}},
    {":", {" "}},
    {"", {" "}},
    {"    ", {}},
    {"   # only a note", {}},
    {"end", {"end"}, false, false, true},
    {"End # closes the block", {"End"}, false, false, true},
    {" end", {"end"}, false, false, true},
    {"END", {"END"}},
    {"endx", {"endx"}},
};

TEST(InformationLine, WordsAndFlags)
{
    for (const TokenCase& c : kTokenCases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        TInformationLine line;
        line.SetLine(c.line);
        line.Parse();
        EXPECT_EQ(line.Line, c.line);
        EXPECT_EQ(line.Words, c.words);
        EXPECT_EQ(line.WordCount(), static_cast<int>(c.words.size()));
        EXPECT_EQ(line.IsObjectHeader, c.objectHeader);
        EXPECT_EQ(line.IsAmbienceHeader, c.ambienceHeader);
        EXPECT_EQ(line.IsEnd, c.end);
    }
}

TEST(InformationLine, HeaderWithoutClassWordFails)
{
    // The third line fails because # starts a comment, so the class word after it is never read.
    for (const char* text : {"object Wall1", "Object", "object Wall1 # : TWall"}) {
        SCOPED_TRACE(text);
        TInformationLine line;
        line.SetLine(text);
        EXPECT_THROW(line.Parse(), ELineError);
    }
}

TEST(InformationLine, WordsAreOneBasedAndChecked)
{
    TInformationLine line;
    line.SetLine("Position = 1 2 3");
    line.Parse();
    EXPECT_EQ(line.Word(1), "Position");
    EXPECT_EQ(line.Word(5), "3");
    // Words are numbered from 1 to WordCount, so 0 and 6 fail on this five-word line.
    EXPECT_THROW(line.Word(0), platform::EAssertionFailed);
    EXPECT_THROW(line.Word(6), platform::EAssertionFailed);
}

TEST(InformationLine, FlagsStayUntilClear)
{
    TInformationLine line;
    line.SetLine("object A: TWall");
    line.Parse();
    line.SetLine("object Mist: TAmbience");
    line.Parse();  // a header clears the other header flag
    EXPECT_TRUE(line.IsAmbienceHeader);
    EXPECT_FALSE(line.IsObjectHeader);
    line.SetLine("end");
    line.Parse();  // a closing line touches no header flag
    EXPECT_TRUE(line.IsEnd);
    EXPECT_TRUE(line.IsAmbienceHeader);
    // Clear resets all three flags and empties Words and Line as well.
    line.Clear();
    EXPECT_FALSE(line.IsEnd);
    EXPECT_FALSE(line.IsAmbienceHeader);
    EXPECT_FALSE(line.IsObjectHeader);
    EXPECT_TRUE(line.Words.empty());
    EXPECT_TRUE(line.Line.empty());
}

}  // namespace
}  // namespace taviro
