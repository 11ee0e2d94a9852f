/*
 * Tests the way from font file to pixels: the font cache opens fonts by name and size, fonts
 * measure and rasterise glyphs into atlas pages, the layout breaks and places lines, and the
 * painter draws them. Drawn text is judged by the bounding box of its ink rather than by exact
 * pixels, and one test sets that box against SDL_ttf's own output. The font cache is built on the
 * renderer, so the fixture releases it first.
 */
#include "PixelTestSupport.h"
#include "engine//platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextPainter.h"
#include "engine/render/Utf8.h"

#include <SDL_ttf.h>
#include <string>
#include <vector>

namespace wn {
namespace {

// Bounding box of the pixels that differ from the background.
struct Ink {
    // Starting beyond any real coordinate lets the first ink pixel set all four edges. r stays at
    // -1 when there is none, which is what empty() checks.
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
    bool empty() const { return r < 0; }
    // Both edges are inclusive, so a single column has width 1.
    int width() const { return r - l + 1; }
};

// Looks at the red channel alone and ignores differences of up to 40 of 255, which drops faint
// edge pixels. Text, outlines and shadows measured with it must therefore differ from the
// background in red.
Ink inkOf(Renderer& r, Color background) {
    Ink ink;
    std::vector<uint8_t> px = r.readPixels();
    uint8_t br = uint8_t(background.r * 255 + 0.5f);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (std::abs(int(px[size_t(y * r.width() + x) * 4]) - br) > 40) {
                ink.l = std::min(ink.l, x);
                ink.r = std::max(ink.r, x);
                ink.t = std::min(ink.t, y);
                ink.b = std::max(ink.b, y);
            }
    return ink;
}

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEchoToStderr(false);
        r = test::makeRenderer(256, 128);
        ASSERT_NE(r, nullptr);
        fonts = std::make_unique<FontCache>(*r, Platform::defaultContentDir("wordnest").string());
        font = fonts->get("Quicksand-Bold", 32);
        ASSERT_NE(font, nullptr) << "fonts are laid out by the wordnest_content target";
        r->beginFrame(Color::black());
    }
    // Fonts and their atlas textures must go while the renderer still exists. The font pointer is
    // borrowed from the cache and is not valid after this.
    void TearDown() override { fonts.reset(); }
    std::unique_ptr<Renderer> r;
    std::unique_ptr<FontCache> fonts;
    Font* font = nullptr;
};

TEST_F(TextTest, EveryShippedFontOpensByContentName) {
    for (const char* name : {"Quicksand-Regular", "Quicksand-Medium", "Quicksand-Bold", "Comfortaa-Regular",
                             "Comfortaa-Bold", "lobster"}) {
        Font* f = fonts->get(name, 24);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_GT(f->lineHeight(), 20) << name;
        EXPECT_GT(f->measure("Aa").width, 0) << name;
    }
}

TEST_F(TextTest, MissingFontsAreReportedOnceAndGiveNull) {
    log::Capture cap;
    EXPECT_EQ(fonts->get("NoSuchFont", 20), nullptr);
    // The second lookup fails again but must stay silent, so code asking for a missing font in
    // each frame does not flood the log.
    EXPECT_EQ(fonts->get("NoSuchFont", 20), nullptr);
    EXPECT_EQ(cap.count("no font NoSuchFont"), 1);
    EXPECT_EQ(fonts->get("Quicksand-Bold", 0), nullptr);
}

TEST_F(TextTest, FontsCanBeOpenedByPathAndAreSharedPerSize) {
    // Needs the Quicksand package installed at this system path; the ASSERT below fails without
    // it.
    Font* byPath = fonts->get("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 32);
    ASSERT_NE(byPath, nullptr);
    EXPECT_FLOAT_EQ(byPath->measure("Wordnest").width, font->measure("Wordnest").width);
    // The same name and size give back the same object, so its glyphs are shared; one size up is a
    // separate font.
    EXPECT_EQ(fonts->get("Quicksand-Bold", 32), font);
    EXPECT_NE(fonts->get("Quicksand-Bold", 33), font);
}

TEST_F(TextTest, MeasureGrowsWithLengthAndCountsLines) {
    // Each word extends the one before it, so the width must grow strictly at every step.
    const char* words[] = {"W", "Wo", "Wor", "Word", "Wordnest"};
    float last = 0;
    for (const char* w : words) {
        TextMetrics m = font->measure(w);
        EXPECT_GT(m.width, last) << w;
        EXPECT_EQ(m.lines, 1);
        last = m.width;
    }
    TextMetrics two = font->measure("Word\nnest");
    EXPECT_EQ(two.lines, 2);
    EXPECT_FLOAT_EQ(two.height, 2 * font->lineHeight());
    // The block is as wide as its widest line, here the first.
    EXPECT_FLOAT_EQ(two.width, font->measure("Word").width);
    EXPECT_GT(font->ascent(), 0);
    EXPECT_LT(font->ascent(), font->lineHeight());
}

TEST_F(TextTest, KerningPullsPairsTogether) {
    Font* lobster = fonts->get("lobster", 40);
    ASSERT_NE(lobster, nullptr);
    EXPECT_LT(lobster->kerning('T', 'o'), 0);
    // The pair is narrower than its two letters measured apart, which shows that measure() applies
    // the kerning.
    EXPECT_LT(lobster->measure("To").width, lobster->measure("T").width + lobster->measure("o").width);
}

TEST_F(TextTest, GlyphsAreRasterisedOncePerFontAndSize) {
    TextPainter::draw(*r, *font, "banana", {10, 10}, Color::white());
    EXPECT_EQ(font->rasterisedCount(), 3); // b, a, n
    TextPainter::draw(*r, *font, "banana nab", {10, 60}, Color::white());
    EXPECT_EQ(font->rasterisedCount(), 3); // the space has no picture
    Font* other = fonts->get("Quicksand-Bold", 20);
    TextPainter::draw(*r, *other, "ban", {10, 10}, Color::white());
    EXPECT_EQ(other->rasterisedCount(), 3);
    EXPECT_EQ(font->rasterisedCount(), 3);
    // Measuring needs metrics only.
    font->measure("xyz");
    EXPECT_EQ(font->rasterisedCount(), 3);
}

TEST_F(TextTest, MissingGlyphsAndBrokenBytesDrawTheFallback) {
    char32_t fallback = font->resolve(U'\u4e2d'); // no CJK in Quicksand
    EXPECT_TRUE(fallback == Utf8::kReplacement || fallback == U'?');
    EXPECT_EQ(font->resolve(U'A'), U'A');
    // A lead byte that promises a second byte where the string ends. Decoding must give the
    // replacement mark and stop at the end, not read past it.
    std::string broken = "A\xC3";
    size_t i = 1;
    EXPECT_EQ(Utf8::next(broken, i), Utf8::kReplacement);
    EXPECT_EQ(i, broken.size());
    // These three bytes are the UTF-8 form of the character resolved above, now taken through
    // drawing and measuring.
    TextPainter::draw(*r, *font, "\xE4\xB8\xAD", {10, 10}, Color::white());
    EXPECT_FALSE(inkOf(*r, Color::black()).empty());
    EXPECT_GT(font->measure("\xE4\xB8\xAD").width, 0);
}

TEST_F(TextTest, Utf8DecodesAndRejectsMalformedSequences) {
    // Expected strings also fix how many bytes an error consumes: a whole overlong or surrogate
    // sequence gives one mark, while a letter after a cut sequence survives. Some literals are
    // split because "a" is a hex digit and would be read as part of the escape before it.
    struct Case {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00e9t\u00e9"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"\xC0\xAF", U"\uFFFD"},     // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"}, // surrogate
        {"\xFF"
         "a",
         U"\uFFFDa"}, // stray byte
        {"\xE2\x82"
         "a",
         U"\uFFFDa"}, // cut short, next letter kept
    };
    for (const Case& c : cases) {
        std::u32string got;
        // The loop has no increment of its own; next() moves i forward and must do so for bad
        // bytes too, or this would not end.
        for (size_t i = 0; i < c.bytes.size();)
            got += Utf8::next(c.bytes, i);
        EXPECT_EQ(got, c.expected) << c.bytes;
    }
    std::string back;
    Utf8::append(back, U'\U0001F642');
    EXPECT_EQ(back, "\xF0\x9F\x99\x82");
}

TEST_F(TextTest, DrawnTextLinesUpWithTheTypefacesOwnRendering) {
    // SDL_ttf renders the whole string itself; our atlas glyphs must land in the same place.
    const char* text = "Wordnest";
    TTF_Font* own = TTF_OpenFont(fonts->resolvePath("Quicksand-Bold").c_str(), 32);
    ASSERT_NE(own, nullptr);
    SDL_Surface* ref = TTF_RenderUTF8_Blended(own, text, SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(own);
    ASSERT_NE(ref, nullptr);
    SDL_Surface* refRgba = SDL_ConvertSurfaceFormat(ref, SDL_PIXELFORMAT_RGBA32, 0);
    // Box of the reference text, taken from the alpha channel because a blended SDL_ttf surface
    // holds its coverage there.
    Ink expected;
    for (int y = 0; y < refRgba->h; ++y)
        for (int x = 0; x < refRgba->w; ++x)
            if (static_cast<uint8_t*>(refRgba->pixels)[y * refRgba->pitch + x * 4 + 3] > 100) {
                expected.l = std::min(expected.l, x);
                expected.r = std::max(expected.r, x);
                expected.t = std::min(expected.t, y);
                expected.b = std::max(expected.b, y);
            }
    SDL_FreeSurface(refRgba);
    SDL_FreeSurface(ref);

    TextPainter::draw(*r, *font, text, {20, 30}, Color::white());
    Ink got = inkOf(*r, Color::black());
    ASSERT_FALSE(got.empty());
    // The text was drawn at (20, 30), so that offset comes off before comparing. The right edge
    // gets more room, as small differences in letter spacing add up along the word.
    EXPECT_NEAR(got.l - 20, expected.l, 2);
    EXPECT_NEAR(got.r - 20, expected.r, 3);
    EXPECT_NEAR(got.t - 30, expected.t, 1);
    EXPECT_NEAR(got.b - 30, expected.b, 1);
}

TEST_F(TextTest, AlignmentPlacesInkAroundTheAnchor) {
    struct Case {
        // The flags say on which sides of the anchor ink may appear: left-top alignment puts it to
        // the right and below, centring puts it on all four sides.
        TextAlign align;
        bool leftOfAnchor, rightOfAnchor, aboveAnchor, belowAnchor;
    } cases[] = {
        {{HAlign::Left, VAlign::Top}, false, true, false, true},
        {{HAlign::Right, VAlign::Bottom}, true, false, true, false},
        {{HAlign::Center, VAlign::Middle}, true, true, true, true},
    };
    Vec2 anchor{128, 64};
    for (const Case& c : cases) {
        r->beginFrame(Color::black());
        TextPainter::draw(*r, *font, "Home", anchor, Color::white(), c.align);
        Ink ink = inkOf(*r, Color::black());
        ASSERT_FALSE(ink.empty());
        // Two pixels of slack allow for glyphs that reach slightly over the anchor.
        EXPECT_EQ(ink.l < anchor.x - 2, c.leftOfAnchor);
        EXPECT_EQ(ink.r > anchor.x + 2, c.rightOfAnchor);
        EXPECT_EQ(ink.t < anchor.y - 2, c.aboveAnchor);
        EXPECT_EQ(ink.b > anchor.y + 2, c.belowAnchor);
        if (c.align.h == HAlign::Center) {
            EXPECT_NEAR((ink.l + ink.r) * 0.5f, anchor.x, 3);
        }
    }
}

TEST_F(TextTest, OutlineAndShadowWidenTheInk) {
    TextPainter::draw(*r, *font, "Hi", {40, 30}, Color::white());
    Ink plain = inkOf(*r, Color::black());
    r->beginFrame(Color::black());
    TextEffect outline;
    // The outline is red and the shadow below is white so that inkOf, which reads red, can see
    // them on black.
    outline.outline = TextOutline{Color{1, 0, 0, 1}, 3};
    TextPainter::draw(*r, *font, "Hi", {40, 30}, Color::white(), {}, outline);
    Ink outlined = inkOf(*r, Color::black());
    EXPECT_NEAR(outlined.l, plain.l - 3, 1);
    EXPECT_NEAR(outlined.r, plain.r + 3, 1);
    EXPECT_NEAR(outlined.t, plain.t - 3, 1);
    // The fill stays white over the red outline.
    EXPECT_TRUE(test::near(r->readPixel((plain.l + 3), (plain.t + plain.b) / 2), Color::white(), 0.1f));
    r->beginFrame(Color::black());
    TextEffect shadow;
    shadow.shadow = TextShadow{Color{1, 1, 1, 1}, {0, 5}};
    TextPainter::draw(*r, *font, "Hi", {40, 30}, Color::white(), {}, shadow);
    Ink shadowed = inkOf(*r, Color::black());
    // The shadow is moved straight down, so the top edge stays put and only the bottom grows, by
    // 5.
    EXPECT_EQ(shadowed.t, plain.t);
    EXPECT_NEAR(shadowed.b, plain.b + 5, 1);
}

TEST_F(TextTest, WrapKeepsLinesInsideTheBoxAndAligns) {
    Rect box{10, 10, 150, 400};
    TextBlock b = TextLayout::layout(*font, "Find every word to open the next room", box,
                                     {HAlign::Right, VAlign::Bottom});
    ASSERT_GT(b.lines.size(), 2u);
    for (const TextLine& l : b.lines) {
        EXPECT_LE(l.width, box.w);
        EXPECT_NEAR(l.position.x + l.width, box.x + box.w, 0.01f) << l.text;
        // The space at a line break belongs to neither line.
        EXPECT_EQ(l.text.front() == ' ' || l.text.back() == ' ', false) << l.text;
    }
    EXPECT_NEAR(b.lines.back().position.y + font->lineHeight(), box.y + box.h, 0.01f);
    // Joining the lines with one space for each break must restore the sentence, so wrapping
    // neither loses nor repeats a word.
    std::string rejoined;
    for (const TextLine& l : b.lines)
        rejoined += (rejoined.empty() ? "" : " ") + l.text;
    EXPECT_EQ(rejoined, "Find every word to open the next room");
    EXPECT_TRUE(b.fits);

    TextBlock mid = TextLayout::layout(*font, "Two\nlines", box, {HAlign::Center, VAlign::Middle});
    ASSERT_EQ(mid.lines.size(), 2u);
    // The block is centred as a whole: its middle lies at 10 + 400 / 2 = 210, while each line is
    // centred across at 10 + 150 / 2 = 85.
    EXPECT_NEAR(mid.lines[0].position.y + mid.height * 0.5f, box.y + box.h * 0.5f, 0.01f);
    EXPECT_NEAR(mid.lines[1].position.x + mid.lines[1].width * 0.5f, box.x + box.w * 0.5f, 0.01f);
}

TEST_F(TextTest, WordsWiderThanTheBoxBreakBetweenLetters) {
    Rect box{0, 0, 60, 500};
    TextBlock b = TextLayout::layout(*font, "abracadabra", box, {});
    ASSERT_GT(b.lines.size(), 1u);
    std::string joined;
    for (const TextLine& l : b.lines) {
        EXPECT_LE(l.width, box.w);
        // Joined without spaces, since these breaks fall inside the word.
        joined += l.text;
    }
    EXPECT_EQ(joined, "abracadabra");
    // Even a box narrower than one letter gets one letter per line, never an empty loop.
    TextBlock tiny = TextLayout::layout(*font, "abc", {0, 0, 1, 500}, {});
    EXPECT_EQ(tiny.lines.size(), 3u);
    // Each letter is wider than the box of 1, so the text is laid out but reported as not fitting.
    EXPECT_FALSE(tiny.fits);
}

TEST_F(TextTest, BestFitIsTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        Rect box;
    } cases[] = {
        {"LEVEL COMPLETE", {0, 0, 200, 60}}, {"Hi", {0, 0, 400, 400}}, {"A long sentence", {0, 0, 5, 5}}};
    for (const Case& c : cases) {
        // The last argument must match the one given to layout() below, or the two would judge
        // different layouts.
        int size = TextLayout::bestFitSize(*fonts, "Quicksand-Bold", c.text, c.box, 10, 72, false);
        ASSERT_GE(size, 10);
        ASSERT_LE(size, 72);
        bool fits = TextLayout::layout(*fonts->get("Quicksand-Bold", size), c.text, c.box, {}, false).fits;
        // The smallest size is returned even when nothing fits, so fitting can be demanded only
        // above it.
        if (size > 10) {
            EXPECT_TRUE(fits) << c.text;
        }
        // One size larger must fail, which proves the result is the largest. At 72 there is no
        // larger size to try.
        if (size < 72) {
            Font* bigger = fonts->get("Quicksand-Bold", size + 1);
            EXPECT_FALSE(TextLayout::layout(*bigger, c.text, c.box, {}, false).fits) << c.text;
        }
    }
    EXPECT_EQ(TextLayout::bestFitSize(*fonts, "Quicksand-Bold", "Hi", {0, 0, 400, 400}, 10, 72), 72);
    EXPECT_EQ(TextLayout::bestFitSize(*fonts, "Quicksand-Bold", "A long sentence", {0, 0, 5, 5}, 10, 72), 10);
}

TEST(GlyphAtlasTest, OpensPagesWhenFullAndRefusesOversizedGlyphs) {
    log::setEchoToStderr(false);
    auto r = test::makeRenderer(64, 64);
    {
        // Pages of 64 are small enough for the alphabet at size 24 to need several.
        FontCache small(*r, Platform::defaultContentDir("wordnest").string(), 64);
        Font* f = small.get("Quicksand-Bold", 24);
        ASSERT_NE(f, nullptr);
        std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        // A caller may keep the first page's texture while later glyphs open more pages.
        EXPECT_GE(f->glyph(U'A').page, 0);
        // Holds a reference across later page openings. Pages must keep their address, so storage
        // that moves its elements when it grows would break this.
        const Texture& firstPage = small.atlas().page(0);
        for (char c : alphabet)
            EXPECT_GE(f->glyph(char32_t(c)).page, 0) << c;
        EXPECT_GT(small.atlas().pageCount(), 1);
        EXPECT_EQ(&firstPage, &small.atlas().page(0));
        EXPECT_TRUE(firstPage.valid());
        // Every glyph keeps its own spot: no two overlap on a page.
        for (size_t i = 0; i < alphabet.size(); ++i)
            for (size_t j = i + 1; j < alphabet.size(); ++j) {
                const auto& a = f->glyph(char32_t(alphabet[i]));
                const auto& b = f->glyph(char32_t(alphabet[j]));
                // Glyphs on different pages cannot overlap.
                if (a.page != b.page) continue;
                // Two rectangles are apart if one ends at or before the start of the other on
                // either axis. Touching edges are allowed: 0 to 10 and 10 to 20 pass.
                bool apart = a.src.x + a.src.w <= b.src.x || b.src.x + b.src.w <= a.src.x ||
                             a.src.y + a.src.h <= b.src.y || b.src.y + b.src.h <= a.src.y;
                EXPECT_TRUE(apart) << alphabet[i] << alphabet[j];
            }
        log::Capture cap;
        Font* huge = small.get("Quicksand-Bold", 120);
        // A page of -1 marks a glyph that has no place in the atlas; callers must check it before
        // asking for the page.
        EXPECT_EQ(huge->glyph(U'W').page, -1);
        EXPECT_TRUE(cap.contains("does not fit"));
    }
}

} // namespace
} // namespace wn
