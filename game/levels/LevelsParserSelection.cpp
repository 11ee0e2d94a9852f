// The selection screen's side of the level catalogue: the world and level
// lists, built from templates and styled by the player's progress.
#include "engine/platform/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/LevelSelectManager.h"
#include "game/levels/LevelsParser.h"
#include "game/levels/WorldLevelScript.h"

namespace {

// setLocked writes nothing but this alpha, so dimming is only a matter of looks; the test that
// refuses a locked item lies elsewhere.
constexpr float kLockedAlpha = 0.3f;

// The parser lives in the scene that survives loads; the lists belong to the
// screen that is open, so names are looked up there.
wn::SceneObject* findInOpenScreen(const wn::EngineContext& ctx, std::string_view name) {
    // Without a scene manager or an active scene the result is null, and the list builders then
    // return without building.
    wn::Scene* scene = ctx.scenes ? ctx.scenes->activeScene() : nullptr;
    if (!scene) return nullptr;
    for (auto& root : scene->roots()) {
        // A root on its way out may still carry the wanted name, so it is passed over together
        // with everything below it.
        if (root->isPendingDestroy()) continue;
        if (root->name() == name) return root.get();
        if (wn::SceneObject* o = root->findDescendant(name)) return o;
    }
    return nullptr;
}

// A path or Text component the template lacks is passed over silently, so a template may leave out
// any label.
void setText(wn::SceneObject& root, std::string_view path, const std::string& text) {
    if (wn::SceneObject* o = root.find(path))
        if (auto* t = o->getComponent<wn::Text>()) t->setText(text);
}

void setLocked(wn::SceneObject& item, bool locked) {
    wn::CanvasGroup* group = item.getComponent<wn::CanvasGroup>();
    // The group is added on first need, so a template does not have to carry one.
    if (!group) group = &item.addComponent<wn::CanvasGroup>();
    group->alpha = locked ? kLockedAlpha : 1.0f;
}

// The script must sit on the item's second child. Without it the error is logged and the callers
// go on, leaving that item without an address.
WorldLevelScript* scriptOf(wn::SceneObject& item) {
    wn::SceneObject* c = item.child(1);
    WorldLevelScript* s = c ? c->getComponent<WorldLevelScript>() : nullptr;
    if (!s) wn::log::error("Selection list item " + item.path() + " has no WorldLevelScript on child 1");
    return s;
}

// A look object carries an Image whose colours (and picture) a list item takes over.
void applyLook(wn::SceneObject* target, const wn::Ref<wn::SceneObject>& look) {
    const wn::SceneObject* from = look.get();
    wn::Image* to = target ? target->getComponent<wn::Image>() : nullptr;
    const wn::Image* src = from ? from->getComponent<wn::Image>() : nullptr;
    if (!to || !src) return;
    to->color = src->color;
    to->gradientBottom = src->gradientBottom;
    to->border = src->border;
    // A look without a sprite changes only colours and border; the target keeps its own picture.
    if (src->hasSprite()) to->setSprite(src->spriteName());
}

void clearChildren(wn::SceneObject& parent) {
    // Switched off at once so this frame's layout and lookups no longer see
    // them; the objects themselves go at the end of the frame.
    for (auto& c : parent.children()) {
        if (c->isPendingDestroy()) continue;
        c->setActive(false);
        c->destroy();
    }
}

// Takes refs instead of raw pointers because it resumes in later frames, when the parser or the
// list may be gone; both are tested again after each wait. The wait also lets children removed by
// clearChildren leave, since they would shift the child indices used below.
wn::Routine setTabsRoutine(wn::Ref<LevelsParser> self, wn::Ref<wn::SceneObject> holder) {
    co_await wn::endOfFrame();
    if (!self || !holder) co_return;
    for (auto& c : holder->children()) {
        wn::RectTransform* rt = c->rectTransform();
        wn::SceneObject* first = c->child(0);
        if (!rt || !first || !first->rectTransform()) continue;
        // The width stays and the height comes from the first child: an item 600 wide whose first
        // child is 840 tall becomes 600 by 840.
        rt->setSize({rt->size().x, first->rectTransform()->size().y});
    }
    if (auto* fitter = holder->getComponent<wn::ContentSizeFitter>()) {
        fitter->setEnabled(false);
        fitter->setEnabled(true);
    }
    co_await wn::endOfFrame();
    if (!self || !holder) co_return;
    wn::SceneObject* scroll = holder->parent();
    // The holder's name picks the scrolling rule; a holder with another name is resized but not
    // scrolled.
    if (holder->name() == "LevelPacksHolder") {
        if (LevelsParser::selectedPack == self->lastUnlockedPack &&
            LevelsParser::selectedWorld == self->lastUnlockedWorld) {
            wn::SceneObject* a = holder->child(0);
            wn::SceneObject* b = a ? a->child(0) : nullptr;
            // The + 1 steps over the title, which SetWorldLevels puts before the tiles: selected
            // level 4 is child 5.
            self->SnapTo(b ? b->child(LevelsParser::selectedLevel + 1) : nullptr, holder.get(), scroll);
        } else if (wn::RectTransform* rt = holder->rectTransform()) {
            // Another world than the player's current one has no tile to snap to, so the position
            // follows from the height: 1000 gives -500 + 200 = -300.
            rt->anchoredPosition.y = -0.5f * rt->size().y + 200.0f;
        }
    } else if (holder->name() == "WorldPacksHolder") {
        // Worlds are taken straight from the pack's first child, with no title to step over, so
        // the index is used as it is.
        wn::SceneObject* pack = holder->child(LevelsParser::selectedPack);
        wn::SceneObject* a = pack ? pack->child(0) : nullptr;
        self->SnapTo(a ? a->child(LevelsParser::selectedWorld) : nullptr, holder.get(), scroll);
    }
}

} // namespace

// Fills only the references that are unset, so a look that is still alive is never replaced by the
// scene copy's.
void LevelsParser::takeSelectionReferences(const LevelsParser& copy) {
    if (&copy == this) return;
    if (!completLevelImage) completLevelImage = copy.completLevelImage;
    if (!replayImage) replayImage = copy.replayImage;
}

// With packs of 3 and 4 worlds, a player at pack 1, world 2 gets 3 + 2 = 5, the same numbering
// starsInWorlds uses.
int LevelsParser::flatIndexOfLastUnlockedWorld() const {
    int flat = 0;
    for (int p = 0; p < lastUnlockedPack && p < packCount(); ++p)
        flat += worldCount(p);
    return flat + lastUnlockedWorld;
}

// With stars {10, 12, 8}, an index of 2 gives 22. An index past the end gives the total, and 0 or
// less gives 0.
int LevelsParser::starsBefore(int flatWorldIndex) const {
    int sum = 0;
    for (int i = 0; i < flatWorldIndex && i < int(starsInWorlds.size()); ++i)
        sum += starsInWorlds[size_t(i)];
    return sum;
}

// Only appends, so the content should be empty when this is called. A template that fails to
// instantiate ends the build and leaves what was added so far.
void LevelsParser::SetPackWorlds() {
    wn::SceneObject* holder = findInOpenScreen(context(), "WorldsHolder");
    wn::SceneObject* content = holder ? holder->findOptional("Worlds/Content") : nullptr;
    const wn::Resources* res = context().resources;
    if (!content || !res) return;
    for (int p = 0; p < packCount(); ++p) {
        wn::SceneObject* title = res->instantiate(titleTemplate, *content);
        if (!title) return;
        for (int w = 0; w < worldCount(p); ++w) {
            wn::SceneObject* tab = res->instantiate(worldTabTemplate, *content);
            if (!tab) return;
            // With the player at pack 1, world 2: world 1 of that pack and all of pack 0 are done,
            // world 2 is neither done nor locked, and world 3 and all later packs are locked.
            const bool done = p < lastUnlockedPack || (p == lastUnlockedPack && w < lastUnlockedWorld);
            const bool locked = p > lastUnlockedPack || (p == lastUnlockedPack && w > lastUnlockedWorld);
            setLocked(*tab, locked);
            if (wn::SceneObject* badge = tab->find("AnimationHolder/BadgeImage")) badge->setActive(done);
            if (WorldLevelScript* s = scriptOf(*tab)) {
                s->packIndex = p;
                s->worldIndex = w;
            }
            pugi::xml_node world = worldNode(p, w);
            setText(*tab, "AnimationHolder/WorldName", world.attribute("title").value());
            setText(*tab, "AnimationHolder/LetterNumberText",
                    std::string(world.attribute("maxletters").value()) + " letters max");
            // The flat index comes from the catalogue loaded last, but starsInWorlds from the one
            // loaded at creation, so the lengths can differ; a world beyond the end shows 0.
            const int flat = packFirstWorld_[size_t(p)] + w;
            setText(*tab, "AnimationHolder/StarNumber",
                    std::to_string(flat < int(starsInWorlds.size()) ? starsInWorlds[size_t(flat)] : 0));
        }
        // The title was instantiated before the tabs to stand ahead of them in the list.
        setText(*title, "WorldTitle/TitleHolder", packs[size_t(p)].attribute("name").value());
        if (wn::SceneObject* done = title->find("WorldTitle/TitleHolder/WorldCompletedHolder"))
            done->setActive(p < lastUnlockedPack);
    }
}

// An address the catalogue lacks still clears the old list, then leaves an empty title and no
// tiles.
void LevelsParser::SetWorldLevels(int packIndex, int worldIndex) {
    pugi::xml_node world = worldNode(packIndex, worldIndex);
    wn::SceneObject* holder = findInOpenScreen(context(), "LevelsHolder");
    wn::SceneObject* first = holder ? holder->child(0) : nullptr;
    wn::SceneObject* content = first ? first->child(0) : nullptr;
    const wn::Resources* res = context().resources;
    if (!content || !res) return;
    // Won levels' tiles take this picture; a selection screen without it is miswired.
    if (!completLevelImage) wn::log::error("Add Image referance in editor");
    clearChildren(*content);
    wn::SceneObject* title = res->instantiate(titleTemplate, *content);
    if (!title) return;
    // allTilesGo has fixed bounds of 7 packs by 5 worlds. A world outside them still gets its
    // list; only its title is not remembered.
    if (packIndex >= 0 && packIndex < int(allTilesGo.size()) && worldIndex >= 0 &&
        worldIndex < int(allTilesGo[0].size()))
        allTilesGo[size_t(packIndex)][size_t(worldIndex)] = title->ref();
    setText(*title, "WorldTitle/TitleHolder", world.attribute("title").value());
    if (wn::SceneObject* done = title->find("WorldTitle/TitleHolder/WorldCompletedHolder"))
        done->setActive(false);

    const int levels = levelCount(packIndex, worldIndex);
    for (int i = 0; i < levels; ++i) {
        wn::SceneObject* tile = res->instantiate(levelTileTemplate, *content);
        if (!tile) return;
        // The object name counts within the world and the label across the catalogue: after a
        // first world of 20 levels, the next tile is named "Level1" but reads "Level 21".
        tile->setName("Level" + std::to_string(i + 1));
        if (WorldLevelScript* s = scriptOf(*tile)) {
            s->packIndex = packIndex;
            s->worldIndex = worldIndex;
            s->levelIndex = i;
        }
        // The same number the level screen shows: counted across worlds and packs.
        setText(*tile, "AnimationHolder/LevelNumberName",
                "Level " + std::to_string(levelNumberOf(packIndex, worldIndex, i)));
        // Both flags staying false means the level was won. With the player at level 3 of this
        // world, tiles 0 to 2 are won, 3 is plain and 4 onwards are locked; in earlier worlds
        // every tile counts as won.
        bool locked = false, plain = false;
        if (packIndex == lastUnlockedPack && worldIndex == lastUnlockedWorld) {
            locked = i > lastUnlockedLevel;
            plain = i == lastUnlockedLevel;
        } else if (packIndex > lastUnlockedPack ||
                   (packIndex == lastUnlockedPack && worldIndex > lastUnlockedWorld)) {
            locked = true; // a world the player has not reached (never opened by a tab)
        }
        setLocked(*tile, locked);
        if (!locked && !plain) {
            applyLook(tile->find("AnimationHolder/LevelBg"), completLevelImage);
            applyLook(tile->find("AnimationHolder/PlayButton"), replayImage);
        }
    }
}

// Without a live LevelSelectManager the selection is dropped.
void LevelsParser::WorldSelected() {
    if (LevelSelectManager::levelSelectManager) LevelSelectManager::levelSelectManager->WorldSelected();
}

void LevelsParser::LevelSelected() {
    if (LevelSelectManager::levelSelectManager) LevelSelectManager::levelSelectManager->LevelSelected();
}

void LevelsParser::SetTabs(wn::SceneObject* packsHolder) {
    if (!packsHolder) return;
    startRoutine(setTabsRoutine(refAs<LevelsParser>(), packsHolder->ref()));
}

void LevelsParser::SnapTo(wn::SceneObject* target, wn::SceneObject* contentPanel,
                          wn::SceneObject* scrollRect) {
    // A null target leaves the scroll position alone, which setTabsRoutine relies on when the
    // selected child is missing.
    if (!target || !contentPanel || !scrollRect || !contentPanel->rectTransform()) return;
    // Layout has to be current before the positions below are read, or the offset would come from
    // old places.
    if (wn::UiSystem* ui = context().ui) ui->ensureLayout(*contentPanel);
    const wn::Transform& view = scrollRect->transform();
    // Both points are taken into the scroll view's space so that their difference is in its units.
    // Content at y 50 with the target at y -350 gives an anchored y of 400.
    const wn::Vec3 c = view.inverseTransformPoint(contentPanel->transform().position());
    const wn::Vec3 t = view.inverseTransformPoint(target->transform().position());
    contentPanel->rectTransform()->anchoredPosition = wn::Vec2{c.x - t.x, c.y - t.y};
}
