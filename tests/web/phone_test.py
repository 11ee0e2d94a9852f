#!/usr/bin/env python3
"""The browser build as a phone plays it: headless Chromium emulating a phone
(390x844 CSS pixels at 3x, a touch screen), driven by touch events only and
without the flag that lets a page play sound on its own.

Checked, in order:
- a failed download of the content package shows the loading screen's Retry
  (no raw error), and one tap on Retry starts the game;
- the audio context is suspended until the first tap and running after it;
- the canvas's drawing buffer stops at 2x the CSS size on a 3x screen;
- the screen is kept on in a room and let go on the map;
- Chromium finds the page installable (Page.getInstallabilityErrors is empty)
  once its service worker has the files;
- a second visit reaches the home screen from the service worker's copy;
- a newer version found while playing is announced, and takes over at the next start;
- a reload with the server gone reaches the home screen;
- the rotate hint shows on a phone held sideways, and only there.
Screenshots of the loading screen, the standalone display and the rotate hint
at 390x844, 360x640 and 820x1180 are kept with --shots.

usage: phone_test.py DEVSERVER WEB_DIR [--shots DIR] [--keep]
Exit 0 passed, 1 failed (the browser console and a screenshot are printed).
"""

import argparse
import json
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import LOAD_TIMEOUT, Failure, Game  # noqa: E402
from cdp import CdpError, Chromium  # noqa: E402
from serve import DevServer  # noqa: E402

# name, CSS width and height (upright), pixel ratio, whether it is a phone
SCREENS = [
    ("390x844", 390, 844, 3, True),
    ("360x640", 360, 640, 2, True),
    ("820x1180", 820, 1180, 2, False),
]
PHONE = SCREENS[0]


def first_frame(page, what="the first frame"):
    page.wait_for("typeof Module === 'object' && Module.firstFrameAt > 0", LOAD_TIMEOUT, what)
    page.wait_for("typeof Module._wordnest_query === 'function'", 60, "the game's query hook")


def touch_button(game, label):
    """Taps a button of the game with a finger, as Game.tap does with the mouse."""
    b = game.steady(label)
    ox, oy = game.origin()
    game.page.touch_tap(ox + b["x"], oy + b["y"])
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        game.page.pump(0.2)
        now = game.button(game.query(), label)
        if not now or abs(now["x"] - b["x"]) > 1 or abs(now["y"] - b["y"]) > 1:
            return
    raise Failure(f"a finger's tap on {label!r} left it there; {game.describe()}")


def touch_element(page, element_id):
    x, y = page.evaluate(f"(() => {{ const r = document.getElementById('{element_id}').getBoundingClientRect();"
                         " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    page.touch_tap(x, y)


def loading_state(page):
    return page.evaluate("({box: document.getElementById('status').className,"
                         " text: document.getElementById('status-text').textContent,"
                         " retry: !document.getElementById('retry').hidden,"
                         " bar: document.getElementById('status-fill').style.width})")


class HeldDownloads:
    """Holds back (or fails) the page's requests for the content package,
    through the DevTools fetch interception: the loading screen as a slow or
    broken network shows it."""

    def __init__(self, page):
        self.page = page
        self.held = []

    def start(self):
        self.page.call("Fetch.enable", {"patterns": [{"urlPattern": "*.data", "requestStage": "Request"}]})
        return self

    def paused(self):
        found = [p for m, p in self.page.events if m == "Fetch.requestPaused"]
        self.page.events[:] = [(m, p) for m, p in self.page.events if m != "Fetch.requestPaused"]
        self.held += found
        return found

    def wait_paused(self, timeout=60):
        deadline = time.monotonic() + timeout
        while not self.held:
            self.paused()
            if self.held:
                break
            if time.monotonic() > deadline:
                raise Failure("the page never asked for its content package")
            self.page.pump(0.1)

    def fail_all(self):
        for p in self.held:
            self.page.call("Fetch.failRequest", {"requestId": p["requestId"], "errorReason": "ConnectionFailed"})
        self.held = []

    def stop(self):
        self.fail_all()
        self.page.call("Fetch.disable")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("devserver")
    ap.add_argument("web")
    ap.add_argument("--shots", help="keep screenshots here")
    ap.add_argument("--keep", action="store_true", help="keep the profile and logs")
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="wordnest-phone-")
    shots = a.shots or work
    os.makedirs(shots, exist_ok=True)
    # Served from a copy, where a newer version can be put in place.
    web = os.path.join(work, "web")
    shutil.copytree(a.web, web)
    game_server = DevServer(a.devserver, web=web, log_path=os.path.join(work, "devserver.log")).start()
    remote = DevServer(a.devserver, extra=["--ad-fill", "*=0"], log_path=os.path.join(work, "remote.log")).start()
    browser = Chromium(profile=os.path.join(work, "profile"), log_path=os.path.join(work, "chromium.log"),
                       window=(PHONE[1], PHONE[2]), autoplay=False)
    os.makedirs(browser.profile, exist_ok=True)
    page = None
    step = "starting chromium"
    try:
        browser.start()
        page = browser.page()
        r = remote.base
        args = ["--setting", f"remoteConfigIndexUrl={r}/index.plist", "--setting", f"ipLookupEndpoint={r}",
                "--setting", f"adServerUrl={r}", "--setting", f"houseAdIndexUrl={r}/ads/AdsIndex.plist",
                "--setting", f"houseAdDefaultPictureUrl={r}/ads/Ad0.jpg"]
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  {"source": f"window.WORDNEST_ARGS = {json.dumps(args)};"})
        game = Game(page)

        step = "the loading screen while the content is on its way"
        held = HeldDownloads(page).start()
        for name, w, h, scale, _ in SCREENS:
            page.set_viewport(w, h, scale, mobile=True)
            page.navigate(game_server.url("/"))
            held.wait_paused()
            page.wait_for("parseFloat(document.getElementById('status-fill').style.width) > 0", 60,
                          "the bar to count the files that did arrive")
            state = loading_state(page)
            if state["retry"] or state["box"] != "":
                raise Failure(f"the loading screen at {name} shows {state} while a file is still on its way")
            page.pump(0.4)  # the bar's fill slides to its place
            page.screenshot(os.path.join(shots, f"phone-loading-{name}.png"))
            held.fail_all()

        step = "a failed download offers Retry"
        page.wait_for("!document.getElementById('retry').hidden", 60, "the Retry button")
        state = loading_state(page)
        said = " ".join(page.console)
        if "Uncaught" in said or "NetworkError" in state["text"]:
            raise Failure(f"a failed download reached the player raw: {state['text']!r}; console: {said[-400:]}")
        page.screenshot(os.path.join(shots, "phone-retry-820x1180.png"))
        page.set_viewport(PHONE[1], PHONE[2], PHONE[3], mobile=True)
        page.pump(0.3)
        page.screenshot(os.path.join(shots, "phone-retry-390x844.png"))
        held.stop()
        step = "Retry starts the game"
        # Tapped twice, as an impatient player does: the game starts once.
        touch_element(page, "retry")
        page.touch_tap(PHONE[1] / 2, PHONE[2] * 0.6)
        first_frame(page, "the first frame after Retry")
        game.scene("Menu", LOAD_TIMEOUT)
        thrown = [line for line in page.console if line.startswith("[exception]")]
        if thrown:
            raise Failure(f"starting after Retry threw: {thrown}")

        step = "sound waits for the first tap"
        # The tap on Retry let this page play sound; a new page has not been tapped yet.
        page.evaluate("window.beforeReload = true")
        page.reload()
        page.wait_for("!window.beforeReload", 60, "the new page")
        first_frame(page)
        game.scene("Menu", LOAD_TIMEOUT)
        page.wait_for("!!(Module.SDL2 && Module.SDL2.audioContext)", 60, "the game's audio context")
        before = page.evaluate("Module.SDL2.audioContext.state")
        if before != "suspended":
            raise Failure(f"the audio context is {before!r} before any tap: this browser does not hold sound "
                          "back, so the first tap's resume cannot be told apart")
        touch_button(game, "Accept")
        deadline = time.monotonic() + 10
        while page.evaluate("Module.SDL2.audioContext.state") != "running":
            if time.monotonic() > deadline:
                raise Failure("after a finger's tap the audio context is still "
                              f"{page.evaluate('Module.SDL2.audioContext.state')!r}")
            page.pump(0.2)
        print("browser phone test: the audio context runs after the first tap")

        step = "the drawing buffer's pixel ratio"
        w, h, cw, ch = page.evaluate("[Module.canvas.width, Module.canvas.height,"
                                     " Module.canvas.getBoundingClientRect().width,"
                                     " Module.canvas.getBoundingClientRect().height]")
        if not (abs(w - 2 * cw) <= 2 and abs(h - 2 * ch) <= 2):
            raise Failure(f"on a 3x phone the canvas's buffer is {w}x{h} for {cw:.0f}x{ch:.0f} CSS pixels "
                          "(2x wanted)")

        step = "the home screen, by touch"
        touch_button(game, "Skip")
        game.wait(lambda q: game.button(q, "Play"), "the home screen")

        step = "the screen kept on in a room"
        # A phone grants it to a visible page; headless Chromium asks for the permission.
        page.call("Browser.grantPermissions", {"permissions": ["wakeLockScreen"], "origin": game_server.base})
        if page.evaluate("Module.screenKeptOn === true"):
            raise Failure("the screen is kept on at the home screen")
        touch_button(game, "Play")
        touch_button(game, "OK")
        touch_button(game, "Enter")
        game.scene("decor1")
        page.wait_for("Module.screenKeptOn === true", 30, "the screen to be kept on in the room")
        for kind in ("rawKeyDown", "keyUp"):
            page.call("Input.dispatchKeyEvent", {"type": kind, "key": "Escape", "code": "Escape",
                                                 "windowsVirtualKeyCode": 27})
        game.scene("Menu")
        page.wait_for("Module.screenKeptOn === false", 30, "the screen to be let go on the map")
        print("browser phone test: the screen is kept on in a room and let go on the map")

        step = "the offline copy and installability"
        page.wait_for("navigator.serviceWorker.controller !== null", 120, "the service worker to take the page")
        page.wait_for("caches.keys().then(k => k.some(n => n.startsWith('wordnest-files-')))", 120,
                      "the service worker's copy of the files")
        # The worker keeps the bytes the page downloaded, without a second
        # download: its copies are the ones the page made.
        again = page.evaluate("caches.keys().then(k => caches.open(k.find(n => n.startsWith('wordnest-files-'))))"
                              ".then(c => c.keys().then(rs => Promise.all(rs"
                              ".filter(r => /\\.[0-9a-f]{10}\\.(js|wasm|data)$/.test(r.url))"
                              ".map(r => c.match(r).then(m => [r.url.split('/').pop(),"
                              " m.headers.get('X-Wordnest-Source') !== 'page'])))))")
        if len(again) < 2 or any(fetched for _, fetched in again):
            raise Failure(f"the service worker fetched the game's files again after the page had them: {again}")
        errors = None
        deadline = time.monotonic() + 60
        while True:
            errors = page.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
            if not errors or time.monotonic() > deadline:
                break
            page.pump(1.0)
        if errors:
            raise Failure(f"Chromium does not find the page installable: {errors}")
        manifest = page.call("Page.getAppManifest")
        if manifest.get("errors"):
            raise Failure(f"the manifest has errors: {manifest['errors']}")
        print("browser phone test: installable, no manifest errors")

        step = "the second visit"
        page.pump(2.0)  # the consent is copied to IndexedDB
        page.evaluate("window.beforeReload = true")
        page.reload()
        page.wait_for("!window.beforeReload", 60, "the new page")
        first_frame(page, "the first frame of the second visit")
        game.wait(lambda q: q.get("scene") == "Menu" and game.button(q, "Play"), "the home screen again")
        served = page.evaluate("performance.getEntriesByType('resource')"
                               ".filter(e => /\\.[0-9a-f]{10}\\.(js|wasm|data)$/.test(e.name))"
                               ".map(e => [e.name.split('/').pop(), e.workerStart > 0])")
        if len(served) < 2 or not all(by_worker for _, by_worker in served):
            raise Failure(f"the second visit's files did not come through the service worker: {served}")

        step = "a newer version"
        kept_before = page.evaluate("caches.keys().then(k => k.filter(n => n.startsWith('wordnest-files-')))")
        worker = os.path.join(web, "sw.js")
        with open(worker) as f:
            text = f.read()
        newer = re.sub(r"const VERSION = '([0-9a-f]+)';", r"const VERSION = '\1next';", text, count=1)
        if newer == text:
            raise Failure("the served sw.js has no built version line")
        with open(worker, "w") as f:
            f.write(newer)
        for copy in (worker + ".gz", worker + ".br"):
            if os.path.exists(copy):
                os.remove(copy)
        page.evaluate("navigator.serviceWorker.getRegistration().then(r => r.update())")
        page.wait_for("Module.updateReady === true", 120, "the page to hear of the newer version")
        if game.query().get("scene") != "Menu":
            raise Failure("the game left its screen when a newer version arrived; " + game.describe())
        step = "the newer version at the next start"
        page.evaluate("window.beforeReload = true")
        page.reload()
        page.wait_for("!window.beforeReload", 60, "the new page")
        first_frame(page, "the first frame of the newer version")
        game.wait(lambda q: q.get("scene") == "Menu" and game.button(q, "Play"), "the home screen of the newer version")
        kept_after = page.wait_for("caches.keys().then(k => { const f = k.filter(n => n.startsWith('wordnest-files-'));"
                                   " return f.length == 1 && f[0].endsWith('next') && f; })", 60,
                                   "the newer version's files alone to be kept")
        print(f"browser phone test: the newer version took over at the next start ({kept_before} -> {kept_after})")

        step = "a start with the server gone"
        game_server.stop()
        page.evaluate("window.beforeReload = true")
        page.reload()
        page.wait_for("!window.beforeReload", 60, "the page from the offline copy")
        first_frame(page, "the first frame without the server")
        game.wait(lambda q: q.get("scene") == "Menu" and game.button(q, "Play"), "the home screen offline")
        print("browser phone test: a second visit and an offline start reach the home screen")

        step = "the standalone display"
        try:
            page.call("Emulation.setEmulatedMedia", {"features": [{"name": "display-mode", "value": "standalone"}]})
        except CdpError as e:
            print(f"browser phone test: display-mode cannot be emulated here ({e}); shots are of a tab")
        for name, w, h, scale, _ in SCREENS:
            page.set_viewport(w, h, scale, mobile=True)
            try:
                # A notch at the top and the home indicator at the bottom.
                page.call("Emulation.setSafeAreaInsetsOverride",
                          {"insets": {"top": 47, "bottom": 34} if name == "390x844" else {}})
            except CdpError:
                pass
            page.pump(1.5)  # the game lays itself out again
            if name == "390x844":
                top = page.evaluate("Module.canvas.getBoundingClientRect().top")
                standalone = page.evaluate("matchMedia('(display-mode: standalone)').matches")
                if standalone and abs(top - 47) > 1:
                    raise Failure(f"in standalone display the canvas starts at {top} px, under a 47 px notch")
                print(f"browser phone test: {'standalone' if standalone else 'tab'} display, "
                      f"the canvas starts {top:.0f} px down, below a 47 px notch")
            page.screenshot(os.path.join(shots, f"phone-standalone-{name}.png"))

        step = "the rotate hint"
        hints = []
        for name, w, h, scale, phone in SCREENS:
            for upright in (True, False):
                vw, vh = (w, h) if upright else (h, w)
                page.set_viewport(vw, vh, scale, mobile=True)
                page.pump(0.5)
                shown = page.evaluate("getComputedStyle(document.getElementById('rotate-hint')).display !== 'none'")
                hints.append((name, upright, shown))
                if not upright:
                    page.screenshot(os.path.join(shots, f"phone-rotate-{name}.png"))
        wrong = [(n, "upright" if u else "sideways", s) for n, u, s in hints
                 if s != (not u and dict((x[0], x[4]) for x in SCREENS)[n])]
        if wrong:
            raise Failure(f"the rotate hint is wrong for (screen, held, shown): {wrong}")
        print(f"browser phone test: passed (screenshots in {shots})")
        return 0
    except (Failure, CdpError, OSError, KeyError, TypeError, ValueError) as e:
        print(f"browser phone test: FAILED while {step}: {e}", file=sys.stderr)
        if page:
            print("browser phone test: the browser console:", file=sys.stderr)
            for line in page.console[-200:]:
                print("  " + line, file=sys.stderr)
            try:
                path = page.screenshot(os.path.join(shots, "phone-failure.png"))
                print("browser phone test: screenshot " + path, file=sys.stderr)
            except (CdpError, OSError):
                pass
        if not a.keep:
            print(f"browser phone test: logs are kept in {work}", file=sys.stderr)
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
