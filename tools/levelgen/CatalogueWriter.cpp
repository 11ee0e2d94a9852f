/*
 * Builds the whole XML document in one string by walking packs, worlds and levels, then hands it
 * to TextFile to save. Element text is escaped inside element(), while the names and titles placed
 * in attributes are escaped where they are written. Letters and words are joined with commas first
 * and escaped as one text afterwards.
 */
#include "tools/levelgen/CatalogueWriter.h"

#include "tools/levelgen/TextFile.h"

namespace wn::levelgen {

namespace {

// Looks at each input character once, so the & of an entity just written is not escaped again.
// Attributes are written in double quotes, so an apostrophe can stay as it is.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string joinLetters(const std::string& letters) {
    std::string out;
    for (char c : letters) {
        if (!out.empty()) out += ',';
        out += c;
    }
    return out;
}

std::string joinWords(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        // Compares addresses, not text, so a repeat of the first word still gets its comma.
        if (&w != &words.front()) out += ',';
        out += w;
    }
    return out;
}

// Only the text is escaped; name goes out as it is and must already be a valid element name.
void element(std::string& out, const char* name, const std::string& text) {
    out += "      <";
    out += name;
    out += '>';
    out += escape(text);
    out += "</";
    out += name;
    out += ">\n";
}

} // namespace

std::string CatalogueWriter::toXml(const Catalogue& catalogue) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xml>\n";
    for (const Pack& pack : catalogue.packs) {
        out += "<category name=\"" + escape(pack.name) + "\">\n";
        for (const World& world : pack.worlds) {
            out += "  <world title=\"" + escape(world.title) + "\" maxletters=\"" +
                   std::to_string(world.maxLetters()) + "\">\n";
            for (const Level& level : world.levels) {
                out += level.bonus ? "    <level bonus=\"yes\">\n" : "    <level bonus=\"no\">\n";
                element(out, "letters", joinLetters(level.letters));
                // An ordinary level gets no such element at all, not an empty one.
                if (level.bonus) element(out, "additional_letters", joinLetters(level.additionalLetters));
                element(out, "words", joinWords(level.words));
                element(out, "additional_words", joinWords(level.additionalWords));
                element(out, "solved_words", joinWords(level.solvedWords));
                out += "    </level>\n";
            }
            out += "  </world>\n";
        }
        out += "</category>\n";
    }
    out += "</xml>\n";
    return out;
}

bool CatalogueWriter::write(const Catalogue& catalogue, const std::filesystem::path& file) {
    return TextFile::write(file, toXml(catalogue));
}

} // namespace wn::levelgen
