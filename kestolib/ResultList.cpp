#include "kestolib/ResultList.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Exceptions.h"

namespace kesto {

void TResultItem::CloseMathematicaList()
{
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
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.close();
            written = static_cast<bool>(out);
        }
    }
    std::error_code error;
    if (written)
        std::filesystem::rename(temporary, fileName, error);
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        throw platform::EFileError("Could not write file: " + fileName);
    }
}

}  // namespace kesto
