/*
 * Picks one player input at random and writes it as script lines; nothing is run here.
 * chooseAction reads what the screen offers through the ExploreFacts queries, gives each possible
 * kind of input a weight, draws one kind and then its targets. Positions stay in screen pixels
 * until tapLine and dragLine convert them to the script's reference units. All chance comes from
 * the caller's generator, so a choice depends on that generator's state and on what the game shows
 * at that moment.
 */
#include "game/explore/ExploreActions.h"

#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "game/explore/ExploreFacts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace explore {
using wn::Vec2;

namespace {

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string seconds(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string tapLine(wn::ScriptRunner& e, Vec2 screen) {
    Vec2 r = e.screenToReference(screen);
    return "tap " + num(r.x) + " " + num(r.y);
}

// Points are clamped to the 1080 x 1920 reference area after conversion, so callers may compute an
// end point off the screen and the drag then stops at the edge.
std::string dragLine(wn::ScriptRunner& e, const std::vector<Vec2>& points) {
    std::string l = "drag";
    for (Vec2 p : points) {
        Vec2 r = e.screenToReference(p);
        l += " " + num(std::clamp(r.x, 0.0f, 1080.0f)) + " " + num(std::clamp(r.y, 0.0f, 1920.0f));
    }
    return l;
}

// Going through sys_days turns the date into a plain day count, so adding one rolls over months
// and years: 2026-02-28 gives 2026-03-01. If make refuses the result, the old date is returned.
wn::LocalDateTime nextDay(const wn::LocalDateTime& d) {
    using namespace std::chrono;
    sys_days day = year_month_day{year{d.year}, month{unsigned(d.month)}, std::chrono::day{unsigned(d.day)}};
    year_month_day n{day + days{1}};
    return wn::LocalDateTime::make(int(n.year()), int(unsigned(n.month())), int(unsigned(n.day())))
        .value_or(d);
}

} // namespace

std::string dateText(const wn::LocalDateTime& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// The game is read afresh on each call, and the lists read here are the ones the chosen case draws
// from. A kind gets a weight only when its list or state allows it, which is what lets the cases
// below index without checking again.
Action chooseAction(wn::ScriptRunner& runner, std::mt19937_64& random, const wn::LocalDateTime& today) {
    wn::Engine& e = runner.engine();
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    // n must be at least 1: it is unsigned, so n - 1 would wrap round for an empty list.
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };

    const std::vector<Control> controls = tappableControls(e);
    const bool circle = letterCircleTakesInput(e);
    const bool room = inRoom(e);
    const DragPanel panel = dragPanel(e);
    const std::vector<Vec2> furniture = room ? furnitureOnScreen(e) : std::vector<Vec2>{};

    // What can be done here, and how often a player would do it.
    enum Kind {
        Tap,
        DoubleTap,
        Word,
        Letters,
        Orbit,
        FromFurniture,
        TapFurniture,
        PanelDrop,
        PanelMiss,
        Back,
        Wait,
        Restart,
        NextDay
    };
    // Weights are relative, not percentages. With controls but no circle, room or panel they add
    // up to 58, so a plain tap comes up about 40 times in 58. The last four kinds need nothing on
    // screen, so the list is never empty.
    std::vector<std::pair<Kind, double>> kinds;
    if (!controls.empty()) {
        kinds.push_back({Tap, 40});
        kinds.push_back({DoubleTap, 8});
    }
    if (circle) {
        kinds.push_back({Word, 30});
        kinds.push_back({Letters, 8});
    }
    if (room) {
        kinds.push_back({Orbit, 5});
        if (!furniture.empty()) {
            kinds.push_back({FromFurniture, 4});
            kinds.push_back({TapFurniture, 3});
        }
    }
    if (panel.shown) {
        kinds.push_back({PanelDrop, 25});
        kinds.push_back({PanelMiss, 3});
    }
    kinds.push_back({Back, 4});
    kinds.push_back({Wait, 4});
    kinds.push_back({Restart, 1.2});
    kinds.push_back({NextDay, 0.8});
    double total = 0;
    for (auto& k : kinds)
        total += k.second;
    double r = uniform(0, total);
    // Starting from the last kind covers a draw that rounding leaves just past every weight.
    Kind kind = kinds.back().first;
    // Walks the weights, taking each off the draw until the rest falls inside one. With Tap 40 and
    // DoubleTap 8, a draw of 45 passes Tap, leaves 5 and lands on DoubleTap.
    for (auto& k : kinds) {
        if (r < k.second) {
            kind = k.first;
            break;
        }
        r -= k.second;
    }

    Action a;
    const float w = float(e.context().screenWidth), h = float(e.context().screenHeight);
    switch (kind) {
    case Tap: {
        const Control& c = controls[pick(controls.size())];
        a.description = "tap \"" + c.label + "\" (" + c.path + ")";
        a.lines = {tapLine(runner, c.screen)};
        break;
    }
    case DoubleTap: {
        const Control& c = controls[pick(controls.size())];
        // Two taps take 4 frames themselves; the gap makes the 0-300 ms between the two downs.
        double gap = uniform(0, 0.23);
        a.description = "double tap \"" + c.label + "\" (" + c.path + "), " +
                        std::to_string(int(gap * 1000 + 33)) + " ms apart";
        // Both taps go to the place the control had when the choice was made, even if the first
        // tap moves or closes it.
        a.lines = {tapLine(runner, c.screen), "wait " + seconds(gap), tapLine(runner, c.screen)};
        break;
    }
    case Word: {
        std::vector<std::string> words = targetWords(e);
        // The circle can take input while the level lists no words. Drawing again moves the
        // generator on, and the kinds that need nothing on screen let the repeated draws come to
        // an end.
        if (words.empty()) return chooseAction(runner, random, today);
        std::string word = words[pick(words.size())];
        a.description = "spell " + word;
        a.lines = {"spell " + word};
        break;
    }
    case Letters: {
        auto letters = circleLetters(e);
        std::shuffle(letters.begin(), letters.end(), random);
        // A positive circle check means at least two letters, so pick gets 1 or more. With five
        // letters pick(4) gives 0 to 3, and the word has 2 to 5 letters. Taking the front of the
        // shuffled list uses each circle letter at most once.
        size_t n = 2 + pick(letters.size() - 1);
        std::string word;
        for (size_t i = 0; i < n; ++i)
            word += letters[i].first;
        a.description = "drag across the letters " + word;
        a.lines = {"spell " + word};
        break;
    }
    case Orbit: {
        Vec2 from{float(uniform(0.1, 0.9)) * w, float(uniform(0.25, 0.75)) * h};
        // The end may lie outside the screen, for example from 0.9 to 1.3 of the width; dragLine
        // brings it back to the edge.
        Vec2 to{from.x + float(uniform(-0.4, 0.4)) * w, from.y + float(uniform(-0.15, 0.15)) * h};
        a.description = "drag round the room";
        a.lines = {dragLine(runner, {from, to})};
        break;
    }
    case FromFurniture: {
        // Starts exactly on a furniture centre, so the press lands where a tap on that piece
        // would, but then moves away.
        Vec2 from = furniture[pick(furniture.size())];
        Vec2 to{from.x + float(uniform(-0.3, 0.3)) * w, from.y + float(uniform(-0.1, 0.1)) * h};
        a.description = "drag round the room from a piece of furniture";
        a.lines = {dragLine(runner, {from, to})};
        break;
    }
    case TapFurniture: {
        a.description = "tap a piece of furniture";
        a.lines = {tapLine(runner, furniture[pick(furniture.size())])};
        break;
    }
    case PanelDrop:
        a.description = "drag the task's picture to its place";
        // Both points are valid here because dragPanel reports the panel as shown only when it
        // found both centres.
        a.lines = {dragLine(runner, {panel.picture, panel.target})};
        break;
    case PanelMiss: {
        Vec2 to{float(uniform(0.05, 0.95)) * w, float(uniform(0.05, 0.95)) * h};
        a.description = "drag the task's picture somewhere else";
        a.lines = {dragLine(runner, {panel.picture, to})};
        break;
    }
    case Back:
        a.description = "press back";
        a.lines = {"key escape"};
        break;
    case Wait: {
        double s = uniform(0, 5);
        a.description = "wait " + seconds(s) + " s";
        // The same two-decimal text goes into the description and the line, so the log tells the
        // wait that is really asked for.
        a.lines = {"wait " + seconds(s)};
        break;
    }
    case Restart:
        // A player's first look is the first frame the game shows.
        a.description = "close the game and start it again";
        a.lines = {"restart", "frames 1"};
        break;
    case NextDay: {
        std::string d = dateText(nextDay(today));
        a.description = "come back the next day (" + d + ")";
        // The date line has to come before the restart, so that the game already starts on the new
        // day.
        a.lines = {"date " + d, "restart", "frames 1"};
        break;
    }
    }
    // A player mostly looks at what the input did before the next one; now and
    // then the next tap comes at once, into a popup still opening or closing.
    if (kind != Wait && kind != Restart && kind != NextDay && uniform(0, 1) < 0.65)
        a.lines.push_back("wait " + seconds(uniform(0.2, 1.5)));
    return a;
}

} // namespace explore
