// Script commands about how texts sit on screen. `expect-fits TEXT`: every
// visible text showing TEXT is laid out on a single line inside its own
// rectangle at the size it is drawn with (a counter that wraps or runs out of
// its pill fails). `expect-fits-lines N TEXT`: the same on at most N lines,
// and the text's rectangle lies inside its parent's (a name that wraps over
// the edge of its card fails).
#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/ScriptUiQuery.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace wn;

namespace {

// Why `t` does not fit maxLines lines in its rectangle, or "" when it does.
std::string misfit(Text& t, FontCache& fonts, size_t maxLines) {
    const RectTransform* rt = t.object().rectTransform();
    if (!rt) return "it has no rectangle";
    const Rect r = rt->worldRect();
    const Rect box{0, 0, r.w, r.h};
    int size = std::max(1, int(std::lround(t.fontSize)));
    if (t.bestFit)
        size =
            TextLayout::bestFitSize(fonts, t.font, t.text, box, t.bestFitMinSize, t.bestFitMaxSize, t.wrap);
    Font* f = fonts.get(t.font, size);
    if (!f) return "its font " + t.font + " is missing";
    const TextBlock b = TextLayout::layout(*f, t.text, box, {}, t.wrap);
    if (b.lines.size() > maxLines) return std::to_string(b.lines.size()) + " lines";
    if (!b.fits)
        return "at size " + std::to_string(size) + " it is " + std::to_string(int(b.width)) + " wide in " +
               std::to_string(int(r.w));
    return "";
}

// Why t's rectangle is not inside its parent's, or "" when it is.
std::string outsideParent(Text& t) {
    SceneObject* parent = t.object().parent();
    const RectTransform* rt = t.object().rectTransform();
    const RectTransform* prt = parent ? parent->rectTransform() : nullptr;
    if (!rt || !prt) return "";
    const Rect r = rt->worldRect(), p = prt->worldRect();
    constexpr float slack = 0.5f;
    if (r.x < p.x - slack || r.y < p.y - slack || r.x + r.w > p.x + p.w + slack ||
        r.y + r.h > p.y + p.h + slack)
        return "its rectangle runs out of " + parent->path() + "'s";
    return "";
}

ScriptRunner::Status expectFits(ScriptRunner& r, const std::string& text, size_t maxLines, bool inParent,
                                std::string& message) {
    Engine& engine = r.engine();
    FontCache* fonts = engine.context().fonts;
    if (!fonts) {
        message = "no fonts are loaded";
        return ScriptRunner::Status::Failed;
    }
    ScriptUiQuery query(engine.scenes(), engine.ui(),
                        {float(engine.context().screenWidth), float(engine.context().screenHeight)});
    const std::vector<Text*> shown = query.textsShowing(text);
    if (shown.empty()) {
        message = "no visible text shows \"" + text + "\"";
        return ScriptRunner::Status::Failed;
    }
    for (Text* t : shown) {
        std::string why = misfit(*t, *fonts, maxLines);
        if (why.empty() && inParent) why = outsideParent(*t);
        if (!why.empty()) {
            message = t->object().path() + " does not fit \"" + t->text + "\" on " +
                      (maxLines == 1 ? std::string("one line") : std::to_string(maxLines) + " lines") + ": " +
                      why;
            return ScriptRunner::Status::Failed;
        }
    }
    return ScriptRunner::Status::Ok;
}

} // namespace

void registerUiScriptCommands(ScriptRunner& runner) {
    runner.registerCommand(
        "expect-fits", [](ScriptRunner& r, const ScriptRunner::Line& line, std::string& message) {
            const std::string::size_type at = line.text.find(line.args.size() > 1 ? line.args[1] : "");
            if (line.args.size() < 2 || at == std::string::npos) {
                message = "expect-fits needs a TEXT";
                return ScriptRunner::Status::ScriptError;
            }
            return expectFits(r, ScriptUiQuery::trim(line.text.substr(at)), 1, false, message);
        });
    runner.registerCommand(
        "expect-fits-lines", [](ScriptRunner& r, const ScriptRunner::Line& line, std::string& message) {
            int lines = 0;
            if (line.args.size() >= 3) lines = std::atoi(line.args[1].c_str());
            const std::string::size_type at =
                line.args.size() >= 3
                    ? line.text.find(line.args[2],
                                     line.text.find(line.args[1], line.args[0].size()) + line.args[1].size())
                    : std::string::npos;
            if (lines < 1 || at == std::string::npos) {
                message = "expect-fits-lines needs N (1 or more) and a TEXT";
                return ScriptRunner::Status::ScriptError;
            }
            return expectFits(r, ScriptUiQuery::trim(line.text.substr(at)), size_t(lines), true, message);
        });
}
