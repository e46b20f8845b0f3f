/*
 * Writes result files so that the target is replaced whole. TResultList joins its items' lines in
 * memory and renames a temporary file over the target. TResultListWriter streams each list to its
 * own part file as lines arrive, holding back each list's newest line so that closing can drop its
 * trailing comma; Finish then copies the header and the parts into the temporary file and renames
 * it. The destructor removes the parts and the temporary file whether or not Finish ran.
 */
#include "kestolib/ResultList.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Exceptions.h"

namespace kesto {

void TResultItem::CloseMathematicaList()
{
    // A trailing "3," becomes "3"; an empty item or an empty last line is left as it is.
    if (!Lines.empty() && !Lines.back().empty() && Lines.back().back() == ',')
        Lines.back().pop_back();
    Lines.push_back("};");
}

void TResultList::Add(TResultItem* item)
{
    PLATFORM_ASSERT(item != nullptr);
    Items.push_back(item);
}

std::string TResultList::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        // Every line already ends in LF, so this extra one makes the empty line between items.
        if (i > 0)
            text += '\n';
        for (const std::string& line : Items[i]->Lines) {
            text += line;
            text += '\n';
        }
    }
    return text;
}

void TResultList::WriteToFile(const std::string& fileName) const
{
    const std::string text = Text();
    // Written beside the target and then renamed over it: a failure leaves
    // either the old file or none, never half of the new one.
    const std::string temporary = fileName + ".partial";
    bool written = false;
    // Cleared so that a failure reports the reason of this write, not an older one.
    errno = 0;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.close();
            // close flushes the buffer; the stream state after it tells whether every byte was
            // written.
            written = static_cast<bool>(out);
        }
    }
    // Kept before the rename and the removal below, which may change errno or reuse error.
    int reason = errno;
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, fileName, error);
        reason = error.value();
    }
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        throw platform::EFileError("Could not write file: " + fileName + platform::SystemReason(reason));
    }
}

TResultListWriter::TResultListWriter(std::string fileName, const std::vector<std::string>& openings)
    : FileName_(std::move(fileName)), Parts_(openings.size())
{
    for (std::size_t i = 0; i < Parts_.size(); ++i) {
        TPart& part = Parts_[i];
        // For "out.m" the lists go to "out.m.part1", "out.m.part2" and so on.
        part.Path = FileName_ + ".part" + std::to_string(i + 1);
        part.Out.open(part.Path, std::ios::binary | std::ios::trunc);
        if (!part.Out)
            Fail();
        // The opening line is held back too: a list given no lines closes as its opening line
        // followed by "};".
        part.Last = openings[i];
    }
}

TResultListWriter::~TResultListWriter()
{
    std::error_code error;
    for (TPart& part : Parts_) {
        part.Out.close();
        std::filesystem::remove(part.Path, error);
    }
    std::filesystem::remove(FileName_ + ".partial", error);
}

void TResultListWriter::Fail() const
{
    throw platform::EFileError("Could not write file: " + FileName_ + platform::SystemReason(errno));
}

void TResultListWriter::Add(std::size_t list, const std::string& line)
{
    PLATFORM_ASSERT(list < Parts_.size());
    TPart& part = Parts_[list];
    errno = 0;
    // Writes the line held back; the new one waits for the next Add or for Finish.
    part.Out << part.Last << '\n';
    if (!part.Out)
        Fail();
    part.Last = line;
}

void TResultListWriter::Finish(const TResultItem& header)
{
    errno = 0;
    for (TPart& part : Parts_) {
        // Closing through TResultItem keeps the comma rule the same as for lists held in memory.
        TResultItem last;
        last.Add(part.Last);
        last.CloseMathematicaList();
        for (const std::string& line : last.Lines)
            part.Out << line << '\n';
        part.Out.close();
        if (!part.Out)
            Fail();
    }
    const std::string temporary = FileName_ + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : header.Lines)
            out << line << '\n';
        for (const TPart& part : Parts_) {
            out << '\n';
            std::ifstream in(part.Path, std::ios::binary);
            // Streaming a buffer that yields no characters would set failbit on out, so an empty
            // part is skipped.
            if (in.peek() != std::ifstream::traits_type::eof())
                out << in.rdbuf();
            // eofbit alone does not make this true; only a failed open or read does.
            if (!in)
                Fail();
        }
        out.close();
        if (!out)
            Fail();
    }
    std::error_code error;
    std::filesystem::rename(temporary, FileName_, error);
    if (error) {
        // Fail reports errno, so the rename's error code is put there.
        errno = error.value();
        Fail();
    }
}

}  // namespace kesto
