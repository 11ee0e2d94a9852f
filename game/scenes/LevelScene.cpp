#include "game/scenes/LevelScene.h"

#include "engine/anim/Animator.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LiveElement.h"
#include "engine/ui/LiveLayerStart.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/ads/BannerSettings.h"
#include "game/levels/LevelsParser.h"
#include "game/play/AnimEvents.h"
#include "game/play/FingerControls.h"
#include "game/play/GameplayManager.h"
#include "game/play/GlobalVariables.h"
#include "game/play/LevelEndTutorials.h"
#include "game/play/LevelNumberShow.h"
#include "game/play/LineRenderer.h"
#include "game/play/Main.h"
#include "game/play/OfferedLetter.h"
#include "game/play/TargetWord.h"
#include "game/scenes/LevelSceneAids.h"   // --- aids ---
#include "game/scenes/LevelScenePopups.h" // --- level end ---
#include "game/scenes/ShellObjects.h"
#include "game/scenes/UiKit.h"
#include "game/shell/BalanceText.h"
#include "game/shell/CameraScreenHandler.h"
#include "game/shell/MenuManager.h"

#include <algorithm>
#include <cmath>

using namespace wn;
using namespace UiKit;

namespace {

// Screen geometry in canvas units (reference 1080 x 1920, y up).
constexpr float kTopBar = 190;       // the board starts this far below the top edge
constexpr float kBoardBottom = 1060; // ... and ends this far above the bottom edge
constexpr float kCircleY = 465;      // centre of the letter circle above the bottom edge
constexpr float kPlateRadius = 330;
constexpr float kLetterRadius = 205; // where a letter sits from the circle's centre
constexpr float kLetterSize = 168;
constexpr float kStripY = 905;
constexpr float kStripTop = kStripY + 60;
// The praise word has a band of its own between the strip and the board, so
// it covers neither the letters being spelled nor the grid's lowest tiles,
// however many words the level has.
// Its pop grows it by a seventh, which the margins take.
constexpr float kPraiseY = (kStripTop + kBoardBottom) / 2;
constexpr float kPraiseHeight = kBoardBottom - kStripTop - 16;

// The loading cover asks the controller to take it away when its leaving
// animation starts.
class LoadingCover : public Component {
  public:
    // Events are told apart by their text, so the name here must match the one in the cover's
    // clip. The routine runs on the controller and not on the cover, which is the object being
    // taken away.
    void onAnimationEvent(std::string_view name) override {
        if (name == "DisableLoadingHolder" && GameplayManager::gameplayManager)
            GameplayManager::gameplayManager->startRoutine(
                GameplayManager::gameplayManager->DisableLoadingHolder(), "DisableLoadingHolder");
    }
};

// Lights the offered letters the finger has picked up, so the circle shows
// the word being spelled as clearly as the strip does.
class LetterHighlight : public Component {
  public:
    // Set by build() right after the component is added; update() does nothing until then.
    FingerControls* finger = nullptr;
    void update() override {
        GameplayManager* gm = GameplayManager::gameplayManager;
        if (!gm || !gm->offeredLettersHolder || !finger) return;
        // The letters are looked up afresh and each is coloured one way or the other on every
        // update, so a letter that leaves the selection turns back to coral without any event, and
        // letters made for a new level are included.
        for (OfferedLetter* l : gm->offeredLettersHolder->getComponentsInChildren<OfferedLetter>()) {
            bool on = std::find(finger->listOfSelectedLetters.begin(), finger->listOfSelectedLetters.end(),
                                l) != finger->listOfSelectedLetters.end();
            if (Image* disc = l->getComponent<Image>()) {
                disc->color = on ? Palette::teal : Palette::coral;
                disc->gradientBottom = on ? Palette::tealDark : Palette::coralDark;
            }
        }
    }
};

// Tile side for the words of this level: as large as the board allows.
struct GridMetrics {
    float tile = 120;
    float spacing = 12;
};
// Gives the tile side and gap that let all the words fit a board of this size. The row and tile
// templates each call it, so the word lists must be final before the first row is made; a change
// in between would give rows and tiles of different sizes.
GridMetrics gridMetrics(const GameplayManager& gm, Vec2 board) {
    std::vector<std::string> words = gm.targetWords;
    // A bonus level also makes room for the words already solved, and uses two columns however few
    // there are. Other levels change to two columns from the fourth word.
    if (LevelLists::isBonus) words.insert(words.end(), gm.solvedWords.begin(), gm.solvedWords.end());
    bool two = LevelLists::isBonus || words.size() > 3;
    // Starts at 1 so that the division by it below holds even with no words.
    size_t longest = 1;
    for (const std::string& w : words)
        longest = std::max(longest, w.size());
    int rows =
        two ? int((words.size() + 1) / 2 + (gm.targetWords.size() % 2 == 1 ? 0 : 0)) : int(words.size());
    // An odd number of target words leaves a gap in their last row, which takes one more row when
    // the total is even: 3 targets and 3 solved words need 3 rows plus 1, so 4.
    if (two && gm.targetWords.size() % 2 == 1 && words.size() % 2 == 0) rows += 1; // the filler row
    // With no words at all, one row keeps the height division valid.
    rows = std::max(rows, 1);
    GridMetrics m;
    m.spacing = two ? 10 : 14;
    float columnWidth = two ? (board.x - 40) / 2 : board.x;
    float byWidth = (columnWidth - m.spacing * float(longest - 1)) / float(longest);
    // The 16 is the row spacing set in column(); the two must change together. 40 units of height
    // are kept free.
    float byHeight = (board.y - 40 - 16 * float(rows - 1)) / float(rows);
    // The smallest limit wins. On a 1000 x 690 board, 3 words of up to 5 letters allow 188.8 by
    // width and 206 by height, so the cap of 150 applies. Six words of up to 6 letters go in two
    // columns of 480: (480 - 50) / 6 gives about 71.7, below the cap of 112.
    m.tile = std::clamp(std::min({byWidth, byHeight, two ? 112.0f : 150.0f}), 40.0f, 150.0f);
    return m;
}

// The board's size as laid out now: its edges move when the screen keeps the
// banner's strip free, and the tiles must fit what is left.
Vec2 boardSize(SceneObject& board) {
    const EngineContext& ctx = board.context();
    float scale =
        Canvas::scaleFor({float(ctx.screenWidth), float(ctx.screenHeight)}, Canvas::kReferenceResolution);
    Vec2 canvas{float(ctx.screenWidth) / scale, float(ctx.screenHeight) / scale};
    const RectTransform* rt = board.rectTransform();
    const float bottom = rt ? rt->offsetMin().y : kBoardBottom;
    const float top = rt ? -rt->offsetMax().y : kTopBar;
    return {std::min(canvas.x, 1080.0f) - 80, canvas.y - top - bottom - 30};
}

// Makes a holder that stacks word rows. With a zero sizeDelta it fills the area between its
// anchors exactly; callers then move the edges for a gap. Rows are stretched in width but keep
// their own height, so a few words stay together in the middle.
SceneObject& column(SceneObject& board, const std::string& name, Vec2 anchorMin, Vec2 anchorMax) {
    SceneObject& c = board.addChild(name, true);
    RectTransform* rt = c.rectTransform();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = {0, 0};
    auto& v = c.addComponent<VerticalLayoutGroup>();
    v.spacing = 16;
    v.childAlignment = TextAnchor::MiddleCenter;
    v.childControlWidth = v.childControlHeight = true;
    v.childForceExpandWidth = true;
    v.childForceExpandHeight = false;
    return c;
}

void buildTemplates(GameplayManager& gm, SceneObject& board) {
    gm.wordHolder = [&gm, &board](SceneObject& parent) -> SceneObject& {
        GridMetrics m = gridMetrics(gm, boardSize(board));
        SceneObject& row = parent.addChild("WordHolder", true);
        auto& h = row.addComponent<HorizontalLayoutGroup>();
        h.spacing = m.spacing;
        h.childAlignment = TextAnchor::MiddleCenter;
        h.childControlWidth = h.childControlHeight = true;
        h.childForceExpandWidth = h.childForceExpandHeight = false;
        row.addComponent<LayoutElement>().preferredHeight = m.tile;
        row.addComponent<TargetWord>();
        return row;
    };
    gm.letterHolder = [&gm, &board](SceneObject& row) -> SceneObject& {
        GridMetrics m = gridMetrics(gm, boardSize(board));
        SceneObject& tile = row.addChild("LetterHolder", true);
        auto& le = tile.addComponent<LayoutElement>();
        le.preferredWidth = le.preferredHeight = m.tile;
        le.minWidth = 30;
        SceneObject& holder = fill(tile, "AnimationHolder");
        Image& face = panel(holder, Palette::cream, Palette::creamShade, m.tile * 0.22f, true);
        face.border = Image::Border{Color::rgb(0xffffff, 0.55f), std::max(3.0f, m.tile * 0.035f)};
        face.shadow = Image::Shadow{{0, -m.tile * 0.06f}, m.tile * 0.08f, Color{0.2f, 0.05f, 0.15f, 0.28f}};
        face.raycastTarget = false;
        SceneObject& coin = rect(holder, "Coin", {0, 0}, {m.tile * 0.5f, m.tile * 0.5f});
        Image& c = panel(coin, Palette::gold, Color::rgb(0xe8a326), m.tile * 0.25f, false);
        c.shape = Image::Shape::Circle;
        c.border = Image::Border{Color::rgb(0xfff0b8), 4};
        c.raycastTarget = false;
        coin.setActive(false);
        Text& t = label(fill(holder, "LetterImage"), "", m.tile * 0.62f, Palette::ink,
                        TextAnchor::MiddleCenter, "Quicksand-Bold");
        t.setEnabled(false);
        // The coin breathes and a hinted letter glows while the rest of the board
        // stands still: both are drawn over the kept picture of the board, which
        // nothing of it covers (each lies inside its own tile).
        coin.addComponent<LiveElement>();
        t.object().addComponent<LiveElement>();
        holder.addComponent<Animator>(LevelScene::tileAnimations());
        return tile;
    };
    gm.emptyLetter = [&gm, &board](SceneObject& row) -> SceneObject& {
        GridMetrics m = gridMetrics(gm, boardSize(board));
        SceneObject& tile = row.addChild("EmptyLetter", true);
        auto& le = tile.addComponent<LayoutElement>();
        le.preferredWidth = le.preferredHeight = m.tile;
        return tile; // blank: it only holds the row's height
    };
    gm.offeredLetterPrefab = [](SceneObject& parent) -> SceneObject& {
        SceneObject& root = parent.addChild("OfferedLetter", true);
        root.rectTransform()->sizeDelta = {0, 0};
        SceneObject& holder = rect(root, "AnimationHolder", {0, kLetterRadius}, {kLetterSize, kLetterSize});
        SceneObject& lh = fill(holder, "LetterHolder");
        lh.setTag("Letter");
        Image& disc = panel(lh, Palette::coral, Palette::coralDark, kLetterSize / 2, true);
        disc.shape = Image::Shape::Circle;
        disc.border = Image::Border{Color::rgb(0xffb49c), 5};
        disc.shadow = Image::Shadow{{0, -9}, 14, Color{0.25f, 0.05f, 0.1f, 0.35f}};
        disc.raycastTarget = false;
        Text& t = label(fill(lh, "LetterImage"), "", 104, Palette::white);
        t.shadow = Text::Shadow{Color{0.4f, 0.1f, 0.05f, 0.35f}, {0, -4}};
        lh.addComponent<CircleCollider2D>(kLetterSize * 0.36f, true);
        lh.addComponent<OfferedLetter>(); // last: it finds its face when created
        holder.addComponent<Animator>(LevelScene::offeredLetterAnimations());
        return root;
    };
    gm.selectedLetter = [](SceneObject& strip) -> SceneObject& {
        SceneObject& tile = strip.addChild("SelectedLetter", true);
        auto& le = tile.addComponent<LayoutElement>();
        le.preferredWidth = le.preferredHeight = 96;
        Image& img = panel(tile, Palette::white, Palette::cream, 24, true);
        img.raycastTarget = false;
        label(fill(tile, "LetterImage"), "", 66, Palette::coralDark);
        return tile;
    };
}

// Builds the bar along the top edge and fills in the controller's sound and coin fields. The pause
// button looks the controller up when tapped and ignores the tap if there is none.
SceneObject& topBar(SceneObject& root, GameplayManager& gm) {
    SceneObject& bar = rect(root, "TopBar", {0, -95}, {1000, 130}, {0.5f, 1});
    Button& pause = button(bar, "Pause", "II", {-430, 0}, {112, 112}, Palette::teal, Palette::tealDark, [] {
        if (GameplayManager::gameplayManager) GameplayManager::gameplayManager->PauseGame();
    });
    (void)pause;
    SceneObject& off = rect(bar, "SoundOff", {-330, 0}, {64, 64});
    Image& offImg = panel(off, Palette::coralDark, Palette::coralDark, 32, false);
    offImg.shape = Image::Shape::Circle;
    label(fill(off, "Icon"), "x", 44, Palette::white);
    off.setActive(false);
    gm.soundOffImageHolder = off.ref();

    SceneObject& title = rect(bar, "LevelNameAndNumber", {0, 0}, {460, 110});
    Text& t = label(title, "Level", 76, Palette::cream, TextAnchor::MiddleCenter, "lobster");
    t.shadow = Text::Shadow{Color{0.1f, 0.02f, 0.1f, 0.35f}, {0, -5}};
    title.addComponent<LevelNumberShow>();

    SceneObject& coins = rect(bar, "Coins", {370, 0}, {250, 96});
    // The whole pill (icon and number) is the shop button, so its plate takes the taps.
    panel(coins, Color::rgb(0x2a1d40, 0.55f), Color::rgb(0x2a1d40, 0.55f), 48, false);
    SceneObject& coin = rect(coins, "CoinIcon", {-82, 0}, {70, 70});
    Image& ci = panel(coin, Palette::gold, Color::rgb(0xe8a326), 35, true);
    ci.shape = Image::Shape::Circle;
    ci.border = Image::Border{Color::rgb(0xfff0b8), 5};
    SceneObject& ct = rect(coins, "CoinsText", {38, 0}, {150, 90});
    gm.coinsText = &label(ct, "0", 56, Palette::cream);
    // Attached after coinsText is set, since it takes the text by reference; the hint counter in
    // build() follows the same order.
    BalanceText::attach(*gm.coinsText, WalletCounter::Coins);
    return bar;
}

// The name an aid button reads, the one its tutorial's message uses.
std::string caption(LevelEndTutorials::Aid aid) {
    return std::string(LevelEndTutorials::rowOf(aid).caption);
}

// An aid button beside the circle with its count badge; shown by the
// tutorial schedule as the player progresses.
SceneObject& aidButton(SceneObject& parent, const std::string& name, const std::string& caption, Vec2 pos,
                       Text** count) {
    Button& b = button(parent, name, caption, pos, {150, 150}, Palette::cream, Palette::creamShade, [] {});
    SceneObject& o = b.object();
    if (Image* img = o.getComponent<Image>()) img->shape = Image::Shape::Circle;
    if (SceneObject* l = o.findOptional("Label"))
        if (Text* t = l->getComponent<Text>()) {
            t->color = Palette::coralDark;
            t->fontSize = 40;
            t->shadow.reset();
        }
    if (count) {
        *count = &LevelSceneAids::countBadge(o);
    }
    o.setActive(false);
    return o;
}

} // namespace

namespace LevelScene {

void build(Scene& scene) {
    ShellObjects::build(scene);
    // The process-wide holders come first, so the controller below reads
    // values they have just refreshed.
    scene.createObject("GlobalVariables").addComponent<GlobalVariables>();
    scene.createObject("LevelsParser").addComponent<LevelsParser>();

    SceneObject& camObj = scene.createObject("Main Camera");
    camObj.setTag("MainCamera");
    Camera& cam = camObj.addComponent<Camera>();
    cam.clearColor = Palette::skyTop;
    CameraScreenHandler& handler = camObj.addComponent<CameraScreenHandler>();
    handler.MyCam = &cam;

    SceneObject& root = canvas(scene);
    MenuManager& mm = root.addComponent<MenuManager>();
    (void)mm;

    SceneObject& gmObj = scene.createObject("GameplayManager");
    GameplayManager& gm = gmObj.addComponent<GameplayManager>();
    for (int n = 0; n < 26; ++n) {
        gm.lettersSprites[size_t(n)] = std::string(1, char('A' + n));
        gm.LettersSpriteForOfferedLeter[size_t(n)] = std::string(1, char('A' + n));
    }
    // Five evening skies, one picked per level.
    gm.BgImages = {{Palette::skyTop, Palette::skyBottom},
                   {Color::rgb(0x2d3a6b), Color::rgb(0xd27a86)},
                   {Color::rgb(0x4a2a5e), Color::rgb(0xe59a6a)},
                   {Color::rgb(0x23485a), Color::rgb(0xc66f7f)},
                   {Color::rgb(0x3f2b4f), Color::rgb(0xb85a6e)}};

    SceneObject& bg = fill(root, "Background");
    gm.GameplayBackgroundSource = &panel(bg, Palette::skyTop, Palette::skyBottom, 0, false);
    gm.GameplayBackgroundSource->raycastTarget = false;

    topBar(root, gm);

    // The board: a frosted card between the top bar and the strip.
    SceneObject& board = root.addChild("Board", true);
    RectTransform* brt = board.rectTransform();
    brt->anchorMin = {0.5f, 0};
    brt->anchorMax = {0.5f, 1};
    brt->sizeDelta = {0, 0};
    brt->setOffsetMin({-500, kBoardBottom});
    brt->setOffsetMax({500, -kTopBar});
    Image& card = panel(board, Color::rgb(0xffffff, 0.14f), Color::rgb(0xffffff, 0.08f), 56, false);
    card.border = Image::Border{Color::rgb(0xffffff, 0.22f), 4};
    card.raycastTarget = false;
    SceneObject& grid = board.addChild("Grid", true);
    grid.rectTransform()->stretchToParent();
    grid.rectTransform()->setOffsetMin({20, 20});
    grid.rectTransform()->setOffsetMax({-20, -20});
    SceneObject& single = column(grid, "TargetWordsHolder", {0, 0}, {1, 1});
    SceneObject& col1 = column(grid, "TargetWordsHolder1", {0, 0}, {0.5f, 1});
    col1.rectTransform()->setOffsetMax({-10, 0});
    SceneObject& col2 = column(grid, "TargetWordsHolder2", {0.5f, 0}, {1, 1});
    col2.rectTransform()->setOffsetMin({10, 0});
    col1.setActive(false);
    col2.setActive(false);
    gm.targetWordsHolder = single.ref();
    gm.targetWordsHolder1 = col1.ref();
    gm.targetWordsHolder2 = col2.ref();
    buildTemplates(gm, board);

    // The letter circle: a cream plate, the trail over it, the letters on top.
    // The plate comes before the praise and the strip (whose bands it does not
    // reach), so it belongs to the still picture kept between frames, with the
    // background, the top bar and the board; what follows is drawn every frame.
    SceneObject& circle =
        rect(root, "Circle", {0, kCircleY}, {2 * kPlateRadius, 2 * kPlateRadius}, {0.5f, 0});
    Image& plate =
        panel(circle, Color::rgb(0xfff6e8, 0.92f), Color::rgb(0xf3dfc4, 0.92f), kPlateRadius, true);
    plate.shape = Image::Shape::Circle;
    plate.border = Image::Border{Color::rgb(0xffffff, 0.7f), 8};
    plate.shadow = Image::Shadow{{0, -14}, 30, Color{0.15f, 0.03f, 0.12f, 0.35f}};
    plate.raycastTarget = false;
    SceneObject& praiseAnchor = rect(root, "PraiseAnchor", {0, kPraiseY}, {800, kPraiseHeight}, {0.5f, 0});
    praiseAnchor.addComponent<LiveLayerStart>();
    // Praise for a found word, in its band between the strip and the board.
    // Animated objects sit inside a placed anchor, since their clips move
    // them relative to it.
    SceneObject& praise = fill(praiseAnchor, "Praise");
    praise.addComponent<CanvasGroup>().setAlpha(0);
    for (const char* word : {"Great!", "Nice!", "Awesome!", "Brilliant!"}) {
        SceneObject& p = fill(praise, word);
        Text& t = label(p, word, 64, Palette::gold, TextAnchor::MiddleCenter, "lobster");
        t.outline = Text::Outline{Color::rgb(0x7a3b2e), 5};
        p.setActive(false);
    }
    praise.addComponent<Animator>(praiseAnimations());

    // The selected-letters strip; its first child holds the tiles.
    SceneObject& stripAnchor = rect(root, "Strip", {0, kStripY}, {1000, 120}, {0.5f, 0});
    SceneObject& strip = fill(stripAnchor, "SelectedLetters");
    strip.addComponent<CanvasGroup>().setAlpha(0);
    SceneObject& tiles = rect(strip, "Letters", {0, 0}, {100, 112});
    Image& pill = panel(tiles, Color::rgb(0x2a1d40, 0.45f), Color::rgb(0x2a1d40, 0.45f), 56, false);
    pill.raycastTarget = false;
    auto& hl = tiles.addComponent<HorizontalLayoutGroup>();
    hl.spacing = 8;
    hl.padding = Padding{16, 16, 8, 8};
    hl.childAlignment = TextAnchor::MiddleCenter;
    hl.childControlWidth = hl.childControlHeight = true;
    hl.childForceExpandWidth = hl.childForceExpandHeight = false;
    tiles.addComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    strip.addComponent<Animator>(stripAnimations());
    strip.addComponent<AnimEvents>();
    gm.selectedLettersHolder = tiles.ref();

    SceneObject& lineObj = fill(root, "Line");
    // Over the plate and under the letters, a third of a letter wide and in
    // the picked letters' colour, so the path reads as one with them.
    LineRenderer& lr = lineObj.addComponent<LineRenderer>();
    lr.width = kLetterSize / 3;
    lr.color = Palette::teal;
    lr.glow = Palette::tealDark.withAlpha(0.35f);
    Main& trail = lineObj.addComponent<Main>();
    SceneObject& letters = rect(root, "OfferedLetters", {0, kCircleY}, {0, 0}, {0.5f, 0});
    gm.offeredLettersHolder = letters.ref();
    handler.OfferedLeterParent = letters.ref();

    // Aid buttons at the corners of the circle.
    SceneObject& aids = fill(root, "Aids");
    aids.getComponent<RectTransform>();
    gm.Shuffle =
        aidButton(aids, "Shuffle", caption(LevelEndTutorials::Aid::Shuffle), {-400, 0}, nullptr).ref();
    gm.Shuffle->rectTransform()->anchorMin = gm.Shuffle->rectTransform()->anchorMax = {0.5f, 0};
    gm.Shuffle->rectTransform()->anchoredPosition = {-410, 200};
    gm.Hints =
        aidButton(aids, "Hints", caption(LevelEndTutorials::Aid::Hints), {0, 0}, &gm.hintAmountText).ref();
    BalanceText::attach(*gm.hintAmountText, WalletCounter::Hints);
    gm.Hints->rectTransform()->anchorMin = gm.Hints->rectTransform()->anchorMax = {0.5f, 0};
    gm.Hints->rectTransform()->anchoredPosition = {410, 200};
    gm.HandPick =
        aidButton(aids, "HandPick", caption(LevelEndTutorials::Aid::HandPick), {0, 0}, nullptr).ref();
    gm.HandPick->rectTransform()->anchorMin = gm.HandPick->rectTransform()->anchorMax = {0.5f, 0};
    gm.HandPick->rectTransform()->anchoredPosition = {410, 380};
    gm.ExtraWords =
        aidButton(aids, "ExtraWords", caption(LevelEndTutorials::Aid::ExtraWords), {0, 0}, nullptr).ref();
    gm.ExtraWords->rectTransform()->anchorMin = gm.ExtraWords->rectTransform()->anchorMax = {0.5f, 0};
    gm.ExtraWords->rectTransform()->anchoredPosition = {-410, 380};

    // The finger marker: a trigger area under the pointer and a trail of sparks.
    SceneObject& finger = rect(root, "Finger", {0, 0}, {40, 40}, {0.5f, 0.2f});
    finger.addComponent<CircleCollider2D>(18.0f, true);
    SceneObject& sparkObj = rect(finger, "Sparkle", {0, 0}, {10, 10});
    ParticleSystem& ps = sparkObj.addComponent<ParticleSystem>();
    ps.playOnEnable = false;
    ps.settings.rate = 45;
    ps.settings.lifetimeMin = 0.25f;
    ps.settings.lifetimeMax = 0.5f;
    ps.settings.speedMin = 40;
    ps.settings.speedMax = 140;
    ps.settings.coneDeg = 180;
    ps.settings.sizeStart = 26;
    ps.settings.sizeEnd = 2;
    ps.settings.colorStart = Palette::gold;
    ps.settings.colorEnd = Palette::coral.withAlpha(0);
    FingerControls& fc = finger.addComponent<FingerControls>();
    fc.line = &trail;
    letters.addComponent<LetterHighlight>().finger = &fc;
    fc.consecutiveWordsAnimator = praise.getComponent<Animator>();
    for (int n = 0; n < praise.childCount(); ++n)
        fc.consecutiveWordsSprites.push_back(praise.child(n));

    // First-time tutorial.
    SceneObject& popups = fill(root, "PopUps");
    SceneObject& tut = popup(popups, "TutorialPopup", {880, 640});
    SceneObject& tcard = *tut.find("AnimationHolder");
    label(rect(tcard, "Header", {0, 210}, {780, 110}), "How to play", 80, Palette::coralDark,
          TextAnchor::MiddleCenter, "lobster");
    Text& body =
        label(rect(tcard, "Body", {0, 30}, {760, 230}),
              "Drag your finger across the letters to spell the hidden words. Lift it to check the word.", 44,
              Palette::ink);
    body.wrap = true;
    button(tcard, "Ok", "Let's go!", {0, -215}, {420, 124}, Palette::teal, Palette::tealDark, [&tut] {
        if (MenuManager::Instance) MenuManager::Instance->ClosePopUpMenu(&tut);
    });
    gm.tutPopup = tut.ref();

    // --- level end ---
    LevelScenePopups::build(scene, root, gm);
    // --- level end ---

    // --- aids ---
    LevelSceneAids::build(scene, root, gm);
    // --- end aids ---

    // The level wants the bottom banner, so the playing field sits above its
    // strip from the first frame (the grid is sized for the board that is left).
    BannerSettings& banner = scene.createObject("BannerSettings").addComponent<BannerSettings>();
    banner.Show = true;
    banner.lift = {praiseAnchor.ref(), stripAnchor.ref(), circle.ref(), letters.ref(),
                   gm.Shuffle,         gm.Hints,          gm.HandPick,  gm.ExtraWords};
    if (SceneObject* tutBox = root.findOptional("TutBox")) banner.lift.push_back(tutBox->ref());
    banner.shrink = {board.ref()};
    banner.reserveStrip();

    // Popups draw and take taps above everything on the board: the aid
    // tutorial, the aid buttons and the heads-up bar (only the loading cover
    // below goes over them).
    popups.setAsLastSibling();

    // The loading cover and the click blocker, over everything.
    SceneObject& cover = fill(root, "LoadingHolder");
    cover.addComponent<CanvasGroup>();
    panel(cover, Palette::skyTop, Palette::skyBottom, 0, false);
    label(rect(cover, "Title", {0, 0}, {900, 200}), "Wordnest", 140, Palette::cream, TextAnchor::MiddleCenter,
          "lobster");
    cover.addComponent<Animator>(coverAnimations());
    cover.addComponent<LoadingCover>();
    cover.addComponent<AnimEvents>();
    cover.setActive(RunFlags::playLoadingDepartAtTheBegining);
    gm.loadingHolder = cover.ref();
    SceneObject& blocker = fill(root, "ClicksBlocker");
    blocker.addComponent<Image>().color = Color{0, 0, 0, 0};
    blocker.setActive(false);
    gm.clicksBlocker = blocker.ref();
}

} // namespace LevelScene
