/*
 * Builds a small catalogue in memory, one pack holding one world with a plain and a bonus level,
 * and compares the whole XML text with the expected bytes, so indentation, element order and line
 * ends are all pinned.
 */
#include "tools/levelgen/CatalogueWriter.h"

#include <gtest/gtest.h>

namespace wn::levelgen {
namespace {

TEST(CatalogueWriter, WritesTheGameFormat) {
    Level plain;
    // Letters are written in the order given, t,a,e, and are not sorted.
    plain.letters = "tae";
    plain.words = {"ate", "eat", "tea"};
    plain.additionalWords = {"eta"};
    Level bonus;
    bonus.bonus = true;
    bonus.letters = "cedu";
    // Counts towards maxletters: four letters plus this one make the world's 5, against 3 for the
    // plain level.
    bonus.additionalLetters = "r";
    bonus.words = {"cue", "cure", "crude"};
    bonus.solvedWords = {"red"};
    Catalogue c;
    c.name = "Test";
    c.packs = {{"Sun & Sea", {{"Meadow", {plain, bonus}}}}};

    // Empty additional_words and solved_words still get an element, while additional_letters is
    // left out of the plain level. The ampersand in the pack name has to come out escaped.
    EXPECT_EQ(CatalogueWriter::toXml(c), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<xml>\n"
                                         "<category name=\"Sun &amp; Sea\">\n"
                                         "  <world title=\"Meadow\" maxletters=\"5\">\n"
                                         "    <level bonus=\"no\">\n"
                                         "      <letters>t,a,e</letters>\n"
                                         "      <words>ate,eat,tea</words>\n"
                                         "      <additional_words>eta</additional_words>\n"
                                         "      <solved_words></solved_words>\n"
                                         "    </level>\n"
                                         "    <level bonus=\"yes\">\n"
                                         "      <letters>c,e,d,u</letters>\n"
                                         "      <additional_letters>r</additional_letters>\n"
                                         "      <words>cue,cure,crude</words>\n"
                                         "      <additional_words></additional_words>\n"
                                         "      <solved_words>red</solved_words>\n"
                                         "    </level>\n"
                                         "  </world>\n"
                                         "</category>\n"
                                         "</xml>\n");
}

} // namespace
} // namespace wn::levelgen
