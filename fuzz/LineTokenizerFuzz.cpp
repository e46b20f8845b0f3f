// Line reading and the arena line tokenizer on any text.
#include "fuzz/FuzzTargets.h"

#include "platform/TextLineReader.h"
#include "simulation/InformationLine.h"

#include <sstream>
#include <string>

namespace fuzz {

void FuzzLineTokenizer(const std::uint8_t* data, std::size_t size)
{
    // A small limit, so inputs of a few kilobytes reach it.
    constexpr std::size_t kLimit = 512;
    // The length is passed with the bytes, so zero bytes in the input stay part of the text.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    platform::TTextLineReader reader(in, kLimit);
    std::string text;
    try {
        // A line over kLimit makes ReadLine raise ELineTooLong, which leaves the loop through the
        // outer catch once every earlier line has been checked.
        while (reader.ReadLine(text)) {
            Expect(text.size() <= kLimit, "a line within the limit");
            Expect(text.find_first_of("\r\n\x1A") == std::string::npos, "no line end inside a line");
            taviro::TInformationLine line;
            line.SetLine(text);
            try {
                line.Parse();
            } catch (const taviro::ELineError&) {
                // Parse may refuse only a line whose first word is "object" in either
                // capitalisation; a refusal of any other line is a finding.
                Expect(line.WordCount() > 0 && (line.Word(1) == "object" || line.Word(1) == "Object"),
                       "only a header line is refused");
            }
            // The + 1 lets an empty line still count one word.
            Expect(line.WordCount() <= static_cast<int>(text.size()) + 1, "no more words than characters");
            Expect(!(line.IsObjectHeader && line.IsAmbienceHeader), "one kind of header");
            // A word longer than its line passes only when it is a single space.
            for (int i = 1; i <= line.WordCount(); ++i)
                Expect(line.Word(i).size() <= text.size() || line.Word(i) == " ", "words come from the line");
        }
    } catch (const platform::ELineTooLong&) {
    }
    // This also runs after a line too long, so that refusal must not leave the reader failed.
    Expect(!reader.Failed(), "reading from memory never fails");
}

}  // namespace fuzz
