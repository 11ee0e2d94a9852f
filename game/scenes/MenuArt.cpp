/*
 * Composes the home screen's pictures as lists of flat shapes and hands them to the texture cache,
 * to be painted when first wanted. A scene function fills an Illustration in painter's order, so a
 * later shape covers an earlier one, with coordinates given as fractions of the picture and y
 * growing downwards. The helpers for round dots, windows and plants are shared between the 2:1
 * location cards and the square story pages. define() pairs each finished Illustration with a
 * texture name and a pixel size, and those names must be the ones that textureName() and
 * storyTexture() give to the screens.
 */
#include "game/scenes/MenuArt.h"

#include "engine/render/TextureCache.h"
#include "game/scenes/Illustration.h"

using wn::Color;

namespace {

// Cards are twice as wide as they are high. The card scenes build their Pen from these two
// numbers, so a new size keeps the dots round but stretches the rectangles and polygons.
constexpr int kCardW = 640, kCardH = 320;
// Story pages are square, which is why their scenes pass a plain 1 as the Pen's aspect; a page of
// another shape would need the real height / width there.
constexpr int kPageW = 520, kPageH = 520;

Color c(uint32_t hex, float a = 1) {
    return Color::rgb(hex, a);
}

// Circles on a stretched picture: `aspect` is height / width.
struct Pen {
    // A reference to the scene function's own Illustration, so a Pen must not be kept after that
    // function returns.
    Illustration& il;
    float aspect;
    // The radius counts as a fraction of the height and is narrowed across to match. On a 640 x
    // 320 card r = 0.1 gives 0.05 * 640 = 32 pixels across and 0.1 * 320 = 32 down, a true circle.
    void dot(float x, float y, float r, Color col) { il.ellipse(x, y, r * aspect, r, col); }
};

// x, y, w and h describe the glass; the frame is a larger rectangle laid down first, sticking out
// 0.006 at the sides and 0.01 above and below. The two crossing bars come last, since the glass
// would hide them, and are shifted by half their thickness to sit in the middle.
void window(Illustration& il, float x, float y, float w, float h, Color glass, Color frame) {
    il.rect(x - 0.006f, y - 0.01f, w + 0.012f, h + 0.02f, frame);
    il.rect(x, y, w, h, glass);
    il.rect(x + w / 2 - 0.003f, y, 0.006f, h, frame);
    il.rect(x, y + h / 2 - 0.005f, w, 0.01f, frame);
}

// floorY is where the pot stands, and the rest grows upwards from it by subtraction. All sizes
// scale with s: the highest leaf reaches 0.2 + 0.05 = 0.25 times s above the floor, so s = 1.1 at
// floorY 0.74 ends near 0.465. The pen must belong to the same picture as il, or the leaves land
// elsewhere or come out oval.
void plant(Illustration& il, Pen& pen, float x, float floorY, float s) {
    il.poly({{x - 0.03f * s, floorY},
             {x + 0.03f * s, floorY},
             {x + 0.025f * s, floorY - 0.08f * s},
             {x - 0.025f * s, floorY - 0.08f * s}},
            c(0xc2693e));
    pen.dot(x, floorY - 0.15f * s, 0.07f * s, c(0x4f9e5a));
    pen.dot(x - 0.03f * s, floorY - 0.12f * s, 0.05f * s, c(0x5fb56a));
    pen.dot(x + 0.035f * s, floorY - 0.2f * s, 0.05f * s, c(0x3f8a4c));
}

// Built from back to front: floor, window and wall picture, sofa, then the table and the plant.
// Moving a block of lines changes what hides what, not just the order of the code.
Illustration lounge() {
    Illustration il(c(0xf7dcb8), c(0xf1c797));
    Pen pen{il, float(kCardH) / kCardW};
    // The floor starts at 0.72 and is 0.28 high, so it ends exactly at the lower edge; change both
    // numbers together.
    il.rect(0, 0.72f, 1, 0.28f, c(0xc98f5e));
    il.rect(0, 0.72f, 1, 0.02f, c(0xfff4e4));
    window(il, 0.1f, 0.16f, 0.2f, 0.36f, c(0xa8dcf0), c(0xfff4e4));
    il.rounded(0.36f, 0.12f, 0.16f, 0.26f, 0.01f, c(0xe3b341));
    il.rounded(0.375f, 0.14f, 0.13f, 0.22f, 0.01f, c(0x7fb8a8));
    pen.dot(0.44f, 0.25f, 0.05f, c(0xffe08a));
    // The sofa's back goes first, then its arms, then the seat, which overlaps the lower part of
    // the back, and finally the two cushions, which overlap the seat's upper edge.
    il.rounded(0.5f, 0.46f, 0.38f, 0.2f, 0.04f, c(0xd9573a));
    il.rounded(0.48f, 0.52f, 0.06f, 0.2f, 0.03f, c(0xb9472e));
    il.rounded(0.84f, 0.52f, 0.06f, 0.2f, 0.03f, c(0xb9472e));
    il.rounded(0.52f, 0.58f, 0.34f, 0.1f, 0.03f, c(0xe56c4c));
    il.rounded(0.56f, 0.5f, 0.1f, 0.09f, 0.03f, c(0xffc94a));
    il.rounded(0.7f, 0.5f, 0.1f, 0.09f, 0.03f, c(0x2fb5a3));
    // Partly transparent, so the floor colour shows through; it precedes the table legs, which
    // stand over it.
    il.ellipse(0.69f, 0.86f, 0.24f, 0.06f, c(0x3b2a55, 0.25f));
    il.rounded(0.36f, 0.72f, 0.12f, 0.05f, 0.015f, c(0x8a5a3c));
    il.rect(0.37f, 0.77f, 0.015f, 0.08f, c(0x6f4630));
    il.rect(0.455f, 0.77f, 0.015f, 0.08f, c(0x6f4630));
    plant(il, pen, 0.93f, 0.74f, 1.1f);
    il.line({0.22f, 0.0f}, {0.22f, 0.06f}, 0.006f, c(0x7a6a80));
    il.ellipse(0.22f, 0.08f, 0.04f, 0.03f, c(0xffe08a));
    return il;
}

Illustration pool() {
    Illustration il(c(0x7fc4e8), c(0xfce3c4));
    Pen pen{il, float(kCardH) / kCardW};
    pen.dot(0.84f, 0.2f, 0.1f, c(0xffe08a));
    pen.dot(0.84f, 0.2f, 0.075f, c(0xffd05a));
    il.ellipse(0.2f, 0.2f, 0.09f, 0.04f, c(0xffffff, 0.9f));
    il.ellipse(0.27f, 0.18f, 0.07f, 0.05f, c(0xffffff, 0.9f));
    il.rect(0, 0.55f, 1, 0.45f, c(0xf3dfc4));
    // The pale surround is drawn as a full slab and the water laid over it, inset by 0.02 at each
    // side and 0.025 at top and bottom, which leaves the rim visible.
    il.rounded(0.12f, 0.62f, 0.62f, 0.3f, 0.03f, c(0xfff6e8));
    il.rounded(0.14f, 0.645f, 0.58f, 0.25f, 0.025f, c(0x3fb8d8));
    il.line({0.2f, 0.72f}, {0.34f, 0.72f}, 0.012f, c(0xa8e6f4));
    il.line({0.42f, 0.8f}, {0.6f, 0.8f}, 0.012f, c(0xa8e6f4));
    // The swim ring is a full disc with a smaller disc of water colour on top. The hole is not cut
    // out, so a new water colour has to be given to the second dot as well.
    pen.dot(0.5f, 0.7f, 0.04f, c(0xff7f5c));
    pen.dot(0.5f, 0.7f, 0.022f, c(0x3fb8d8));
    il.line({0.66f, 0.5f}, {0.66f, 0.66f}, 0.01f, c(0xc0c6cc));
    il.line({0.7f, 0.5f}, {0.7f, 0.66f}, 0.01f, c(0xc0c6cc));
    il.poly({{0.78f, 0.72f}, {0.96f, 0.62f}, {0.97f, 0.66f}, {0.8f, 0.76f}}, c(0xff7f5c));
    il.line({0.8f, 0.76f}, {0.8f, 0.84f}, 0.01f, c(0xd9573a));
    il.line({0.95f, 0.66f}, {0.95f, 0.78f}, 0.01f, c(0xd9573a));
    il.poly({{0.86f, 0.3f}, {0.98f, 0.42f}, {0.74f, 0.42f}}, c(0xffc94a));
    il.line({0.86f, 0.42f}, {0.86f, 0.64f}, 0.01f, c(0x8a5a3c));
    plant(il, pen, 0.06f, 0.6f, 1.2f);
    return il;
}

Illustration bedroom() {
    Illustration il(c(0xd8c8f0), c(0xeadcf6));
    Pen pen{il, float(kCardH) / kCardW};
    il.rect(0, 0.74f, 1, 0.26f, c(0xb58a6a));
    window(il, 0.68f, 0.14f, 0.22f, 0.34f, c(0x3b2a55), c(0xfff4e4));
    pen.dot(0.83f, 0.24f, 0.035f, c(0xfff1b8));
    pen.dot(0.72f, 0.2f, 0.008f, c(0xffffff));
    pen.dot(0.76f, 0.36f, 0.006f, c(0xffffff));
    // Headboard, mattress, blanket and pillow overlap in that order. The blanket starts at 0.26
    // and the pillow, drawn later, ends at 0.27, so the pillow lies slightly over the blanket's
    // edge.
    il.rounded(0.16f, 0.34f, 0.44f, 0.2f, 0.04f, c(0x8a5a3c));
    il.rounded(0.12f, 0.52f, 0.52f, 0.2f, 0.03f, c(0xfff6e8));
    il.rounded(0.26f, 0.56f, 0.4f, 0.18f, 0.03f, c(0x2fb5a3));
    il.line({0.3f, 0.62f}, {0.64f, 0.62f}, 0.01f, c(0x7fd6c8));
    il.rounded(0.15f, 0.48f, 0.12f, 0.08f, 0.03f, c(0xffffff));
    il.rect(0.12f, 0.72f, 0.02f, 0.06f, c(0x6f4630));
    il.rect(0.62f, 0.72f, 0.02f, 0.06f, c(0x6f4630));
    il.rounded(0.02f, 0.56f, 0.09f, 0.18f, 0.01f, c(0xc98f5e));
    il.poly({{0.03f, 0.5f}, {0.1f, 0.5f}, {0.09f, 0.42f}, {0.04f, 0.42f}}, c(0xffe08a));
    il.line({0.065f, 0.5f}, {0.065f, 0.56f}, 0.008f, c(0x8a5a3c));
    il.ellipse(0.44f, 0.88f, 0.2f, 0.05f, c(0xd9573a, 0.5f));
    return il;
}

Illustration kitchen() {
    Illustration il(c(0xdff5ef), c(0xc9ece2));
    Pen pen{il, float(kCardH) / kCardW};
    il.rect(0, 0.76f, 1, 0.24f, c(0xe8d3b0));
    // Eight darker stripes, each half as wide as the 0.125 step, so the floor colour shows between
    // them. The last one runs from 0.875 to 0.9375, leaving a light strip at the right edge.
    for (int i = 0; i < 8; ++i)
        il.rect(float(i) * 0.125f, 0.76f, 0.0625f, 0.24f, c(0xd4bb92));
    il.rect(0.04f, 0.12f, 0.4f, 0.18f, c(0xfff6e8));
    il.rect(0.045f, 0.13f, 0.19f, 0.16f, c(0xf3dfc4));
    il.rect(0.245f, 0.13f, 0.19f, 0.16f, c(0xf3dfc4));
    il.rect(0.02f, 0.5f, 0.62f, 0.26f, c(0x2fb5a3));
    il.rect(0.02f, 0.48f, 0.62f, 0.04f, c(0xfff6e8));
    // Doors start at 0.05, 0.25 and 0.45; the last ends at 0.62, just inside the counter's end at
    // 0.64. The handle is centred, with 0.07 on either side of its 0.03.
    for (int i = 0; i < 3; ++i) {
        float x = 0.05f + float(i) * 0.2f;
        il.rect(x, 0.55f, 0.17f, 0.17f, c(0x1f8a7c));
        il.rect(x + 0.07f, 0.6f, 0.03f, 0.01f, c(0xfff1b8));
    }
    il.rounded(0.22f, 0.4f, 0.1f, 0.08f, 0.02f, c(0xd9573a));
    il.rect(0.2f, 0.4f, 0.14f, 0.012f, c(0xb9472e));
    il.line({0.34f, 0.35f}, {0.36f, 0.3f}, 0.01f, c(0xffffff, 0.6f));
    window(il, 0.68f, 0.14f, 0.24f, 0.3f, c(0xa8dcf0), c(0xfff4e4));
    il.rounded(0.7f, 0.6f, 0.2f, 0.04f, 0.01f, c(0x8a5a3c));
    il.rect(0.72f, 0.64f, 0.02f, 0.13f, c(0x6f4630));
    il.rect(0.86f, 0.64f, 0.02f, 0.13f, c(0x6f4630));
    pen.dot(0.76f, 0.56f, 0.035f, c(0xff7f5c));
    pen.dot(0.82f, 0.565f, 0.03f, c(0xffc94a));
    // This plant stands on the worktop: its floorY of 0.48 is the worktop's upper edge.
    plant(il, pen, 0.5f, 0.48f, 0.7f);
    return il;
}

Illustration garden() {
    Illustration il(c(0xffc99a), c(0xffe9c7));
    Pen pen{il, float(kCardH) / kCardW};
    pen.dot(0.18f, 0.26f, 0.09f, c(0xfff1b8));
    // The hills go from far to near, each reaching down to the bottom edge, so the nearer one
    // covers the foot of the one behind and no gap can open between them.
    il.poly({{0, 0.6f}, {0.3f, 0.38f}, {0.55f, 0.56f}, {0.8f, 0.34f}, {1, 0.5f}, {1, 1}, {0, 1}},
            c(0xa6c98a));
    il.poly({{0, 0.7f}, {0.4f, 0.58f}, {1, 0.68f}, {1, 1}, {0, 1}}, c(0x7fb86a));
    il.poly({{0.45f, 1}, {0.52f, 0.62f}, {0.58f, 0.62f}, {0.72f, 1}}, c(0xf3dfc4));
    il.rect(0.64f, 0.4f, 0.3f, 0.03f, c(0x8a5a3c));
    for (int i = 0; i < 5; ++i)
        il.rect(0.65f + float(i) * 0.07f, 0.43f, 0.015f, 0.2f, c(0x8a5a3c));
    il.line({0.62f, 0.42f}, {0.96f, 0.42f}, 0.012f, c(0x6f4630));
    // Each bloom follows its own leaf dot and sits on it. Odd and even i swap both colours, from x
    // = 0.67 to 0.92.
    for (int i = 0; i < 6; ++i) {
        float x = 0.67f + float(i) * 0.05f;
        pen.dot(x, 0.39f, 0.025f, i % 2 ? c(0x5fb56a) : c(0x4f9e5a));
        pen.dot(x, 0.4f, 0.01f, i % 2 ? c(0xff7f5c) : c(0xffc94a));
    }
    il.rect(0.1f, 0.5f, 0.025f, 0.22f, c(0x8a5a3c));
    pen.dot(0.112f, 0.44f, 0.1f, c(0x4f9e5a));
    pen.dot(0.07f, 0.48f, 0.06f, c(0x5fb56a));
    pen.dot(0.16f, 0.4f, 0.06f, c(0x3f8a4c));
    // i % 3 spreads the flowers over three rows at 0.8, 0.84 and 0.88, while i % 2 picks the
    // colour, so neighbours differ in both.
    for (int i = 0; i < 7; ++i) {
        float x = 0.22f + float(i) * 0.03f;
        pen.dot(x, 0.8f + float(i % 3) * 0.04f, 0.014f, i % 2 ? c(0xff7f5c) : c(0xfff6e8));
    }
    il.rounded(0.3f, 0.66f, 0.12f, 0.04f, 0.01f, c(0xd9573a));
    il.rect(0.31f, 0.7f, 0.012f, 0.06f, c(0xb9472e));
    il.rect(0.4f, 0.7f, 0.012f, 0.06f, c(0xb9472e));
    return il;
}

// The opening story: the old family house, the letter and the keys, the first
// dusty room, rolling up the sleeves, and the house glowing again.
Illustration oldHouse(bool glowing) {
    // The same house serves the first and the last story page: walls, roof, door and windows keep
    // their places, and the flag changes the colours and the extras around them.
    Illustration il(glowing ? c(0x3b2a55) : c(0x9fb4c8), glowing ? c(0xc8607a) : c(0xe6d8c8));
    Pen pen{il, 1};
    if (glowing) {
        // Multiplying and taking the remainder scatters the stars without random numbers, so the
        // sky is the same on each run. For i = 3, 111 % 90 = 21 gives x = 0.26 and 159 % 30 = 9
        // gives y = 0.14. The roof, drawn later, hides those that fall behind it.
        for (int i = 0; i < 12; ++i)
            pen.dot(0.05f + float(i * 37 % 90) / 100.0f, 0.05f + float(i * 53 % 30) / 100.0f, 0.005f,
                    c(0xfff1b8));
        pen.dot(0.8f, 0.14f, 0.06f, c(0xfff1b8));
    } else {
        il.ellipse(0.25f, 0.16f, 0.14f, 0.05f, c(0xffffff, 0.8f));
        il.ellipse(0.7f, 0.1f, 0.12f, 0.04f, c(0xffffff, 0.7f));
    }
    il.poly({{0, 0.78f}, {0.5f, 0.72f}, {1, 0.78f}, {1, 1}, {0, 1}}, glowing ? c(0x4f6e4a) : c(0x9aa884));
    Color wall = glowing ? c(0xf3d9b6) : c(0xb8a99a);
    Color roof = glowing ? c(0xd9573a) : c(0x7a6a66);
    il.rect(0.22f, 0.44f, 0.56f, 0.36f, wall);
    il.poly({{0.16f, 0.46f}, {0.5f, 0.2f}, {0.84f, 0.46f}}, roof);
    // The chimney shares the roof's colour and reaches down to 0.38, below the roof's slope at
    // both of its sides (about 0.31 and 0.35), so it joins the roof without a gap.
    il.rect(0.64f, 0.24f, 0.06f, 0.14f, roof);
    il.rect(0.44f, 0.6f, 0.12f, 0.2f, glowing ? c(0x8a5a3c) : c(0x6e5d4e));
    pen.dot(0.535f, 0.71f, 0.01f, c(0xffc94a));
    // One colour for both windows and the round attic window, so they light up or go dark
    // together.
    Color glass = glowing ? c(0xffd05a) : c(0x5c6670);
    window(il, 0.28f, 0.52f, 0.1f, 0.12f, glass, glowing ? c(0xfff4e4) : c(0x8f877c));
    window(il, 0.62f, 0.52f, 0.1f, 0.12f, glass, glowing ? c(0xfff4e4) : c(0x8f877c));
    pen.dot(0.5f, 0.36f, 0.04f, glass);
    if (!glowing) {
        // A board across the right-hand window, running from the glass's upper left corner to its
        // lower right one; it has to move with that window.
        il.line({0.62f, 0.52f}, {0.72f, 0.64f}, 0.006f, c(0x3a2e3f));
        il.poly({{0.24f, 0.8f}, {0.3f, 0.7f}, {0.34f, 0.8f}}, c(0x6f7d5a));
        il.poly({{0.7f, 0.8f}, {0.74f, 0.68f}, {0.8f, 0.8f}}, c(0x6f7d5a));
    } else {
        // Light spilling from the door: as wide as the door at 0.8 and wider towards the viewer,
        // translucent so the ground stays visible.
        il.poly({{0.44f, 0.8f}, {0.56f, 0.8f}, {0.62f, 1}, {0.38f, 1}}, c(0xffc94a, 0.35f));
        plant(il, pen, 0.34f, 0.8f, 0.8f);
        plant(il, pen, 0.66f, 0.8f, 0.8f);
    }
    return il;
}

Illustration keysHanded() {
    Illustration il(c(0xfff6e8), c(0xf3dfc4));
    Pen pen{il, 1};
    il.poly({{0.12f, 0.3f}, {0.84f, 0.22f}, {0.9f, 0.74f}, {0.18f, 0.82f}}, c(0xffffff));
    il.poly({{0.12f, 0.3f}, {0.84f, 0.22f}, {0.5f, 0.54f}}, c(0xf3dfc4));
    // The writing rises by 0.03 from left to right, like the tilted envelope, and each odd line
    // ends 0.1 earlier, at 0.5 instead of 0.6.
    for (int i = 0; i < 4; ++i)
        il.line({0.24f, 0.6f + float(i) * 0.04f}, {0.6f - float(i % 2) * 0.1f, 0.57f + float(i) * 0.04f},
                0.01f, c(0x7a6a80, 0.5f));
    pen.dot(0.5f, 0.56f, 0.045f, c(0xd9573a));
    // The old brass key on a ribbon.
    il.line({0.56f, 0.1f}, {0.62f, 0.44f}, 0.02f, c(0xff7f5c));
    // The key's head covers the ribbon's lower end, so it must follow the ribbon; the smaller
    // cream dot stands for the hole and is painted, not cut.
    pen.dot(0.64f, 0.48f, 0.075f, c(0xe3b341));
    pen.dot(0.64f, 0.48f, 0.035f, c(0xfff6e8));
    il.line({0.68f, 0.55f}, {0.78f, 0.78f}, 0.04f, c(0xe3b341));
    il.rect(0.74f, 0.7f, 0.06f, 0.03f, c(0xe3b341));
    il.rect(0.76f, 0.76f, 0.05f, 0.03f, c(0xe3b341));
    return il;
}

Illustration dustyRoom() {
    Illustration il(c(0xa89a8c), c(0x8f8276));
    Pen pen{il, 1};
    il.rect(0, 0.7f, 1, 0.3f, c(0x7d6a58));
    window(il, 0.12f, 0.18f, 0.24f, 0.3f, c(0xd8d0b8), c(0x9e9282));
    // The sunbeam starts at the window's right side and lower left corner. At 0.18 opacity it
    // tints the wall and floor, but not the covered chair and the crate, which are drawn after it.
    il.poly({{0.36f, 0.2f}, {0.9f, 0.9f}, {0.6f, 0.9f}, {0.12f, 0.48f}}, c(0xfff1b8, 0.18f));
    il.poly({{0.5f, 0.48f}, {0.66f, 0.48f}, {0.7f, 0.72f}, {0.46f, 0.72f}}, c(0xe8e0d4));
    il.poly({{0.48f, 0.46f}, {0.68f, 0.46f}, {0.72f, 0.5f}, {0.44f, 0.5f}}, c(0xf4eee4));
    il.rounded(0.72f, 0.56f, 0.18f, 0.16f, 0.02f, c(0x9e7e5e));
    il.line({0.72f, 0.64f}, {0.9f, 0.64f}, 0.008f, c(0x6e5d4e));
    il.line({0.8f, 0.56f}, {0.8f, 0.72f}, 0.008f, c(0x6e5d4e));
    il.line({0.6f, 0.02f}, {0.78f, 0.12f}, 0.004f, c(0xe8e0d4, 0.7f));
    il.line({0.78f, 0.12f}, {0.94f, 0.04f}, 0.004f, c(0xe8e0d4, 0.7f));
    il.line({0.78f, 0.02f}, {0.78f, 0.12f}, 0.004f, c(0xe8e0d4, 0.7f));
    // Dust placed by remainders, as with the stars: i = 2 gives 58 % 50 = 8 and 34 % 40 = 34, so
    // the speck is at 0.38, 0.64.
    for (int i = 0; i < 14; ++i)
        pen.dot(0.3f + float(i * 29 % 50) / 100.0f, 0.3f + float(i * 17 % 40) / 100.0f, 0.006f,
                c(0xfff6e8, 0.55f));
    il.ellipse(0.3f, 0.82f, 0.12f, 0.03f, c(0x5e5044, 0.6f));
    il.ellipse(0.7f, 0.9f, 0.16f, 0.035f, c(0x5e5044, 0.6f));
    return il;
}

Illustration sleevesUp() {
    Illustration il(c(0xffe9c7), c(0xffc99a));
    Pen pen{il, 1};
    il.rect(0, 0.74f, 1, 0.26f, c(0xc98f5e));
    // A paint tin, a roller and a brush, a step ladder, a bucket of tools.
    il.poly({{0.62f, 0.3f}, {0.7f, 0.3f}, {0.86f, 0.76f}, {0.78f, 0.76f}}, c(0x8a5a3c));
    il.poly({{0.72f, 0.3f}, {0.8f, 0.3f}, {0.66f, 0.76f}, {0.58f, 0.76f}}, c(0xa06a46));
    // Rungs step down by 0.1 while shifting right and shortening a little, to follow the leaning
    // ladder: the first is 0.12 wide at y = 0.42, the last 0.105 at y = 0.72.
    for (int i = 0; i < 4; ++i)
        il.rect(0.64f + float(i) * 0.012f, 0.42f + float(i) * 0.1f, 0.12f - float(i) * 0.005f, 0.02f,
                c(0x6f4630));
    il.rounded(0.14f, 0.58f, 0.18f, 0.18f, 0.02f, c(0x2fb5a3));
    il.ellipse(0.23f, 0.58f, 0.09f, 0.02f, c(0x1f8a7c));
    il.poly({{0.14f, 0.62f}, {0.32f, 0.62f}, {0.32f, 0.66f}, {0.14f, 0.66f}}, c(0xff7f5c));
    il.rounded(0.36f, 0.36f, 0.18f, 0.07f, 0.03f, c(0xffc94a));
    il.line({0.45f, 0.43f}, {0.45f, 0.5f}, 0.012f, c(0x7a6a80));
    il.line({0.45f, 0.5f}, {0.4f, 0.72f}, 0.016f, c(0x3a2e3f));
    il.line({0.36f, 0.395f}, {0.34f, 0.395f}, 0.012f, c(0x7a6a80));
    il.rounded(0.46f, 0.64f, 0.1f, 0.03f, 0.01f, c(0xd9573a));
    il.rect(0.5f, 0.6f, 0.02f, 0.04f, c(0xfff6e8));
    il.poly({{0.1f, 0.1f}, {0.4f, 0.06f}, {0.42f, 0.22f}, {0.12f, 0.26f}}, c(0xfff6e8));
    il.line({0.16f, 0.14f}, {0.36f, 0.12f}, 0.01f, c(0x7a6a80, 0.5f));
    il.line({0.16f, 0.19f}, {0.3f, 0.18f}, 0.01f, c(0x7a6a80, 0.5f));
    pen.dot(0.37f, 0.19f, 0.015f, c(0x2fb5a3));
    return il;
}

} // namespace

namespace MenuArt {

// Built on the first call and kept for the whole run, so the returned reference stays valid. A
// name added here also needs its picture in define(), under the same word.
const std::vector<std::string>& locationArts() {
    static const std::vector<std::string> arts = {"lounge", "pool", "bedroom", "kitchen", "garden"};
    return arts;
}

std::string textureName(const std::string& art) {
    return "menuart_" + art;
}

// Goes through textureName() so pages and cards share one prefix: page 3 gives "menuart_story3".
std::string storyTexture(int page) {
    return textureName("story" + std::to_string(page));
}

void define(wn::TextureCache* textures) {
    // Without a texture cache there is nowhere to describe the pictures to, so nothing is built.
    if (!textures) return;
    // Only described here: each picture is painted, or read from the data
    // folder's cache, when a screen first shows it.
    auto picture = [&](const std::string& name, Illustration il, int w, int h) {
        // Must come before the next line, which moves the Illustration away into the painter.
        std::string recipe = il.recipe(name, w, h);
        // The painter runs long after define() has returned, so it owns the Illustration and
        // copies of the size; holding references here would leave it with dead ones.
        textures->define(name, recipe, [il = std::move(il), w, h] { return il.paint(w, h); });
    };
    // These words must match locationArts(), and each size must have the proportions that the
    // scene's Pen was built with.
    picture(textureName("lounge"), lounge(), kCardW, kCardH);
    picture(textureName("pool"), pool(), kCardW, kCardH);
    picture(textureName("bedroom"), bedroom(), kCardW, kCardH);
    picture(textureName("kitchen"), kitchen(), kCardW, kCardH);
    picture(textureName("garden"), garden(), kCardW, kCardH);
    picture(storyTexture(1), oldHouse(false), kPageW, kPageH);
    picture(storyTexture(2), keysHanded(), kPageW, kPageH);
    picture(storyTexture(3), dustyRoom(), kPageW, kPageH);
    picture(storyTexture(4), sleevesUp(), kPageW, kPageH);
    // The last page, the glowing house, has to carry the number storyPages, because the main menu
    // shows that page as its large picture.
    picture(storyTexture(5), oldHouse(true), kPageW, kPageH);
}

} // namespace MenuArt
