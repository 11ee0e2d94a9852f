#!/usr/bin/env python3
"""The browser build played in headless Chromium through the DevTools protocol.

The development server serves the build (--web) on a free port and a second
one, on another port, serves the remote configuration and the ad server (no
fill), so every remote fetch is a cross-origin one that only works with CORS.
The test goes through the first start (privacy consent, opening story, home,
map, lounge), opens the first word level from the room, wins it by dragging
across the letter circle (real input events, at the places the game's query
hook gives: the mouse, and a finger's touch events for the last word),
reloads the page in the same profile and checks that the progress is still
there: no consent asked again, the same stored level, coins
and keys; a second tab refuses to start (one tab at a time keeps one copy of
the store); then closes the browser, starts it again on the same profile, checks
the store once more, and opens the next level from the room: level 2.

usage: browser_test.py DEVSERVER WEB_DIR [--shots DIR] [--keep]
Exit 0 passed, 1 failed (the browser console and a screenshot are printed).
"""

import argparse
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import CdpError, Chromium  # noqa: E402
from serve import DevServer  # noqa: E402

# First start under software GL can take a while; nothing here times speed.
LOAD_TIMEOUT = float(os.environ.get("WORDNEST_WEB_LOAD_TIMEOUT", "300"))
STEP_TIMEOUT = 90


class Failure(Exception):
    pass


class Game:
    """The game in the page, seen through its query hook."""

    def __init__(self, page):
        self.page = page
        self.last = {}

    def query(self):
        self.last = self.page.evaluate("JSON.parse(Module.UTF8ToString(Module._wordnest_query()))")
        return self.last

    def wait(self, test, what, timeout=STEP_TIMEOUT, poll=0.2):
        deadline = time.monotonic() + timeout
        while True:
            q = self.query()
            v = test(q)
            if v:
                return v
            if time.monotonic() > deadline:
                raise Failure(f"waited {timeout:.0f} s for {what}; {self.describe()}")
            self.page.pump(poll)

    def describe(self):
        q = self.last
        return (f"scene {q.get('scene')!r}, texts {q.get('texts')}, "
                f"buttons {[(b['label'], b['reachable']) for b in q.get('buttons', [])]}")

    def origin(self):
        return self.page.evaluate(
            "(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top]; })()")

    @staticmethod
    def button(q, label):
        found = [b for b in q.get("buttons", []) if b["label"].lower() == label.lower() and b["reachable"]]
        return found[0] if len(found) == 1 else None

    def tap(self, label, timeout=STEP_TIMEOUT, tries=4):
        """Taps the one reachable button labelled `label` once it shows and has
        stopped moving (popups grow in), and again if the tap left it there."""
        deadline = time.monotonic() + timeout
        for _ in range(tries):
            b = self.steady(label, max(1.0, deadline - time.monotonic()))
            ox, oy = self.origin()
            self.page.tap(ox + b["x"], oy + b["y"])
            gone = time.monotonic() + 2.5
            while time.monotonic() < gone:
                self.page.pump(0.2)
                now = self.button(self.query(), label)
                if not now or abs(now["x"] - b["x"]) > 1 or abs(now["y"] - b["y"]) > 1:
                    return b
        raise Failure(f"tapped {label!r} {tries} times and it is still there; {self.describe()}")

    def steady(self, label, timeout=STEP_TIMEOUT):
        """The button labelled `label` once it is reachable and in the same place twice running."""
        before = None

        def settled(q):
            nonlocal before
            b = self.button(q, label)
            ok = b and before and abs(b["x"] - before["x"]) < 0.5 and abs(b["y"] - before["y"]) < 0.5
            before = b
            return b if ok else None

        return self.wait(settled, f"a button labelled {label!r}", timeout)

    def scene(self, name, timeout=STEP_TIMEOUT):
        self.wait(lambda q: q.get("scene") == name and not q.get("busy"), f"the scene {name}", timeout)

    def spell(self, word, release=True, touch=False):
        """Drags across the circle's letters that spell `word` (each letter once),
        with the mouse or (touch) with a finger."""
        q = self.query()
        free = list(q.get("letters", []))
        path = []
        for ch in word:
            at = next((i for i, l in enumerate(free) if l["letter"].lower() == ch.lower()), None)
            if at is None:
                raise Failure(f"the circle {[l['letter'] for l in q.get('letters', [])]} has no free {ch} for {word}")
            path.append(free.pop(at))
        ox, oy = self.origin()
        points = [(ox + l["x"], oy + l["y"]) for l in path]
        if len(points) == 1:
            points.append(points[0])
        if touch:
            self.page.touch_drag(points, steps=8, step_pause=0.03)
        else:
            self.page.drag(points, steps=8, step_pause=0.03, release=release)
        return points


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("devserver")
    ap.add_argument("web")
    ap.add_argument("--shots", help="keep screenshots here (home, room, level mid-drag)")
    ap.add_argument("--keep", action="store_true", help="keep the profile and logs")
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="wordnest-browser-")
    shots = a.shots or work
    os.makedirs(shots, exist_ok=True)
    game_server = DevServer(a.devserver, web=a.web, log_path=os.path.join(work, "devserver.log")).start()
    remote = DevServer(a.devserver, extra=["--ad-fill", "*=0"], log_path=os.path.join(work, "remote.log")).start()
    browser = Chromium(profile=os.path.join(work, "profile"), log_path=os.path.join(work, "chromium.log"))
    os.makedirs(browser.profile, exist_ok=True)
    page = None
    step = "starting chromium"
    try:
        browser.start()
        page = browser.page()
        page.set_viewport(540, 960)
        r = remote.base
        # The settings every remote address comes from, pointed at the second
        # server for this page and every reload of it.
        args = ["--setting", f"remoteConfigIndexUrl={r}/index.plist", "--setting", f"ipLookupEndpoint={r}",
                "--setting", f"adServerUrl={r}", "--setting", f"houseAdIndexUrl={r}/ads/AdsIndex.plist",
                "--setting", f"houseAdDefaultPictureUrl={r}/ads/Ad0.jpg"]
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  {"source": f"window.WORDNEST_ARGS = {json.dumps(args)};"})
        game = Game(page)

        step = "loading the page"
        t0 = time.monotonic()
        page.navigate(game_server.url("/"))
        page.wait_for("typeof Module === 'object' && Module.firstFrameAt > 0", LOAD_TIMEOUT, "the first frame")
        page.wait_for("typeof Module._wordnest_query === 'function'", 60, "the game's query hook")
        print(f"browser test: first frame after {time.monotonic() - t0:.1f} s "
              f"(page clock {page.evaluate('Module.firstFrameAt'):.0f} ms)")

        step = "the first start"
        game.scene("Menu", LOAD_TIMEOUT)
        game.tap("Accept")
        game.tap("Skip")
        game.wait(lambda q: game.button(q, "Play"), "the home screen")
        page.pump(0.8)  # the menu's entrance animation ends
        page.screenshot(os.path.join(shots, "web-home.png"))
        game.tap("Play")
        game.tap("OK")
        game.tap("Enter")
        game.scene("decor1")

        step = "the lounge's opening dialogue"
        shot_room = False
        deadline = time.monotonic() + 180
        while not game.button(game.query(), "Play"):
            if time.monotonic() > deadline:
                raise Failure("the room's play button never became reachable; " + game.describe())
            if not shot_room and "Next" in [b["label"] for b in game.last.get("buttons", [])]:
                page.pump(1.0)  # the first line types itself out
                page.screenshot(os.path.join(shots, "web-room.png"))
                shot_room = True
            nxt = game.button(game.last, "Next")
            if nxt:
                ox, oy = game.origin()
                page.tap(ox + nxt["x"], oy + nxt["y"])
            page.pump(0.7)

        step = "the first word level"
        game.tap("Play")
        game.scene("Level")
        game.tap("Let's go!")
        q = game.wait(lambda q: q.get("letters") and q.get("words") and not q.get("inputLocked") and q,
                      "the letter circle")
        print(f"browser test: level words {q['words']}, letters {[l['letter'] for l in q['letters']]}")
        first = True
        words = list(dict.fromkeys(q["words"]))
        for n, word in enumerate(words):
            game.wait(lambda q: not q.get("inputLocked"), "the board to take input")
            if word in game.query().get("found", []):
                continue
            if first:
                # The trail held across the letters, for the picture.
                points = game.spell(word, release=False)
                page.pump(0.3)
                page.screenshot(os.path.join(shots, "web-level-drag.png"))
                page.release(points[-1])
                first = False
            elif n == len(words) - 1 and n > 0:
                # The last word with a finger: the touch path a phone takes.
                page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
                game.spell(word, touch=True)
            else:
                game.spell(word)
            game.wait(lambda q, w=word: w in q.get("found", []) or q.get("scene") != "Level",
                      f"{word!r} to count as found", 30)
        page.call("Emulation.setTouchEmulationEnabled", {"enabled": False})
        game.wait(lambda q: game.button(q, "Next Level"), "the level-finished popup")
        won = dict(game.query()["prefs"])
        if won.get("word_match_level", 0) < 1:
            raise Failure(f"the level was won but the store says word_match_level={won.get('word_match_level')}")
        page.screenshot(os.path.join(shots, "web-level-won.png"))
        game.tap("Next Level")
        game.scene("decor1")
        if not page.evaluate("Module.storagePersistAsked === true"):
            raise Failure("the first level is won and the page never asked to keep the site's storage")
        won = dict(game.query()["prefs"])
        # The store commits and is copied to IndexedDB after each commit; give
        # the copy a moment before leaving the page.
        page.pump(3.0)

        step = "reloading the page"
        page.evaluate("window.beforeReload = true")
        page.reload()
        page.wait_for("!window.beforeReload && typeof Module === 'object' && Module.firstFrameAt > 0",
                      LOAD_TIMEOUT, "the first frame after the reload")
        page.wait_for("typeof Module._wordnest_query === 'function'", 60, "the game's query hook")

        step = "the progress after the reload"
        game.scene("Menu", LOAD_TIMEOUT)
        page.pump(2.0)  # long enough for a consent popup to have shown itself
        q = game.query()
        if game.button(q, "Accept"):
            raise Failure("the privacy consent is asked again after the reload: the store was not kept")
        kept = q["prefs"]
        for key in ("word_match_level", "LastUnlockedLevel", "CoinsCount", "KeyCount", "story_at_game_start"):
            if kept.get(key) != won.get(key):
                raise Failure(f"after the reload {key} is {kept.get(key)!r}, before it was {won.get(key)!r}")
        if kept.get("MyCountryCodeis") != "DE":
            raise Failure("the country lookup on the other origin did not arrive (CORS?): "
                          f"MyCountryCodeis={kept.get('MyCountryCodeis')!r}")

        step = "a second tab of the game"
        # Two tabs would each keep their own copy of the store and the last one
        # to save would undo the other: the second one must refuse to start.
        tab, tab_id = browser.new_page(game_server.url("/"))
        try:
            tab.wait_for("document.getElementById('status') && "
                         "document.getElementById('status').className == 'error'", LOAD_TIMEOUT,
                         "the second tab to say it cannot start")
            said = tab.evaluate("document.getElementById('status-text').textContent")
            if "another tab" not in said:
                raise Failure(f"the second tab says {said!r}")
            print(f"browser test: a second tab says {said!r}")
        finally:
            tab.close()
            browser.close_page(tab_id)
        if game.query().get("scene") != "Menu":
            raise Failure("the first tab left its home screen when a second one opened; " + game.describe())

        step = "restarting the browser on the same profile"
        page.close()
        page = None
        browser.stop()
        browser.start()
        page = browser.page()
        page.set_viewport(540, 960)
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  {"source": f"window.WORDNEST_ARGS = {json.dumps(args)};"})
        game = Game(page)
        page.navigate(game_server.url("/"))
        page.wait_for("typeof Module === 'object' && Module.firstFrameAt > 0", LOAD_TIMEOUT, "the first frame")
        page.wait_for("typeof Module._wordnest_query === 'function'", 60, "the game's query hook")
        game.scene("Menu", LOAD_TIMEOUT)
        again = game.query()["prefs"]
        for key in ("word_match_level", "CoinsCount", "KeyCount"):
            if again.get(key) != won.get(key):
                raise Failure(f"after a browser restart {key} is {again.get(key)!r}, before it was {won.get(key)!r}")

        step = "opening the next level"
        game.tap("Play")
        game.tap("Enter")
        game.scene("decor1")
        deadline = time.monotonic() + 120
        while not game.button(game.query(), "Play"):
            if time.monotonic() > deadline:
                raise Failure("the room's play button never became reachable after the reload; " + game.describe())
            nxt = game.button(game.last, "Next")
            if nxt:
                ox, oy = game.origin()
                page.tap(ox + nxt["x"], oy + nxt["y"])
            page.pump(0.7)
        game.tap("Play")
        game.scene("Level")
        game.wait(lambda q: "Level 2" in q.get("texts", []), "the level screen to show Level 2")
        print(f"browser test: passed (level {kept['word_match_level']} kept with {kept['CoinsCount']} coins and "
              f"{kept['KeyCount']} keys across a reload and a browser restart; level 2 opens)")
        return 0
    except (Failure, CdpError, OSError, KeyError, TypeError) as e:
        print(f"browser test: FAILED while {step}: {e}", file=sys.stderr)
        if page:
            print("browser test: the browser console:", file=sys.stderr)
            for line in page.console[-300:]:
                print("  " + line, file=sys.stderr)
            try:
                path = page.screenshot(os.path.join(shots, "web-failure.png"))
                print("browser test: screenshot " + path, file=sys.stderr)
            except (CdpError, OSError):
                pass
        for name in ("chromium.log", "devserver.log", "remote.log"):
            p = os.path.join(work, name)
            if os.path.exists(p) and name != "chromium.log":
                with open(p) as f:
                    tail = f.read().splitlines()[-10:]
                print(f"browser test: {name}: " + " | ".join(tail), file=sys.stderr)
        if not a.keep:
            print(f"browser test: chromium's own log is kept in {work}", file=sys.stderr)
            a.keep = True
        return 1
    finally:
        if page:
            page.close()
        browser.close(remove_profile=False)
        game_server.stop()
        remote.stop()
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
