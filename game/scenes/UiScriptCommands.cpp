// Script commands about how texts sit on screen. `expect-fits TEXT`: every
// visible text showing TEXT is laid out on a single line inside its own
// rectangle at the size it is drawn with (a counter that wraps or runs out of
// its pill fails).
#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/ScriptUiQuery.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

using namespace wn;

namespace {

// Why `t` does not fit one line in its rectangle, or "" when it does.
std::string misfit(Text& t, FontCache& fonts) {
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
    if (b.lines.size() != 1) return std::to_string(b.lines.size()) + " lines";
    if (!b.fits)
        return "at size " + std::to_string(size) + " it is " + std::to_string(int(b.width)) + " wide in " +
               std::to_string(int(r.w));
    return "";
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
            const std::string text = ScriptUiQuery::trim(line.text.substr(at));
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
            for (Text* t : shown)
                if (std::string why = misfit(*t, *fonts); !why.empty()) {
                    message = t->object().path() + " does not fit \"" + t->text + "\" on one line: " + why;
                    return ScriptRunner::Status::Failed;
                }
            return ScriptRunner::Status::Ok;
        });
}
