#pragma once
// Reading a text file one line at a time, so memory follows the longest line
// allowed, not the size of the file.
#include "platform/Exceptions.h"

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A line beyond the reader's limit; the caller adds the file and the line.
class ELineTooLong : public Exception {
public:
    using Exception::Exception;
};

// What a Ctrl-Z (0x1A) means: the end of the text, as old editors wrote it, or
// one more byte, for files whose every byte is read.
enum class TCtrlZ { EndsText, IsAByte };

// CR LF, lone CR and lone LF all end a line, so a file reads the same whichever
// system wrote it. A Ctrl-Z ends the text unless the reader is told otherwise;
// a last line without a line end is still a line. One UTF-8 byte order mark at
// the very start, which editors may write, belongs to no line.
class TTextLineReader {
public:
    TTextLineReader(std::istream& in, std::size_t maxLineLength, TCtrlZ ctrlZ = TCtrlZ::EndsText);

    // The next line, without its line end, into `line`. False at the end of the
    // text or when reading fails (Failed() tells). A line longer than the limit
    // raises ELineTooLong; its number is LineNumber().
    bool ReadLine(std::string& line);
    // The number of the line last read (1-based); 0 before the first.
    int LineNumber() const { return LineNumber_; }
    bool Failed() const { return Failed_; }

private:
    bool Fill();

    std::istream& In_;
    std::size_t MaxLineLength_;
    bool CtrlZEndsText_;
    std::vector<char> Buffer_;
    std::size_t Pos_ = 0;
    std::size_t End_ = 0;
    int LineNumber_ = 0;
    bool SkipLF_ = false;  // the last line ended with CR: a LF right after belongs to it
    bool AtStart_ = true;  // nothing read yet: a byte order mark may come
    bool Ended_ = false;
    bool Failed_ = false;
};

// Whether the path names a regular file, or a link to one. A reader refuses
// anything else before it opens it: a folder reads as nothing, and opening a
// named pipe waits for a writer, for ever if none comes.
bool IsRegularFile(const std::string& path);

// Text read from a file, in double quotes for a message: control characters
// (a NUL would end the message, a line end break it) as \xNN, every other byte
// as it is.
std::string QuotedText(std::string_view text);

// Where the text's first control character (one that QuotedText escapes) is,
// or npos; a tab counts too unless it is taken for a blank.
std::size_t FindControlCharacter(std::string_view text, bool tabIsBlank = false);

}  // namespace platform
