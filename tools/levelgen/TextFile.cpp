/*
 * Writes the text to a second file and moves it over the target only once everything has been
 * written, so a failed write does not touch the target.
 */
#include "tools/levelgen/TextFile.h"

#include "engine/platform/Log.h"

#include <fstream>

namespace wn::levelgen {

bool TextFile::write(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The stream lives in its own block so that the file is closed before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            log::error("levelgen: cannot write " + temp.string());
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes the buffered bytes out now, so that a write error shows in the stream state
        // checked next.
        out.flush();
        if (!out) {
            log::error("levelgen: writing " + temp.string() + " failed");
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        log::error("levelgen: cannot move " + temp.string() + " to " + file.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace wn::levelgen
