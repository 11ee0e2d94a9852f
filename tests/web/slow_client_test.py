#!/usr/bin/env python3
"""The browser build loaded over a slow link, with its remote addresses following the page.

The development server serves the built folder (--web) on a free port other
than the desktop's 8765, and nothing tells the page where its remote services
are: the web build must find them on its own origin. Chromium's network is
throttled to 150 KB/s (DevTools network emulation), so every file takes far
longer than any per-write time-out a server might have; the page must still get
every file whole and reach the home screen. Then:
- the consent's "Privacy Policy" opens this origin's /privacy.html, which is served;
- the remote configuration index and the country lookup were fetched from this origin;
- the country lookup's answer (DE) is in the store;
- no file failed to load (a cut transfer shows as a failed load).

usage: slow_client_test.py DEVSERVER WEB_DIR [--rate BYTES_PER_S] [--keep]
Exit 0 passed, 1 failed.
"""

import argparse
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import Failure, Game  # noqa: E402
from cdp import CdpError, Chromium  # noqa: E402
from serve import DevServer  # noqa: E402

# 150 KB/s for the whole build takes minutes; nothing here times speed.
LOAD_TIMEOUT = float(os.environ.get("WORDNEST_WEB_SLOW_LOAD_TIMEOUT", "900"))
DESKTOP_ORIGIN = "http://127.0.0.1:8765"

# Links the page opens are noted instead of opened, so the test reads them.
NOTE_OPENED_LINKS = """
window.openedLinks = [];
window.open = function (url) { window.openedLinks.push(String(url)); return null; };
"""


def start_server(devserver, web, log_path):
    """The game's server on a free port that is not the desktop's."""
    for _ in range(5):
        server = DevServer(devserver, web=web, log_path=log_path).start()
        if not server.base.endswith(":8765"):
            return server
        server.stop()
    raise Failure("no free port other than 8765")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("devserver")
    ap.add_argument("web")
    ap.add_argument("--rate", type=int, default=150 * 1024, help="download bytes per second")
    ap.add_argument("--keep", action="store_true", help="keep the profile and logs")
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="wordnest-slow-")
    server = start_server(a.devserver, a.web, os.path.join(work, "devserver.log"))
    origin = server.base
    browser = Chromium(profile=os.path.join(work, "profile"), log_path=os.path.join(work, "chromium.log"))
    os.makedirs(browser.profile, exist_ok=True)
    page = None
    failed_loads = []
    step = "starting chromium"
    try:
        browser.start()
        page = browser.page()
        page.set_viewport(540, 960)
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": NOTE_OPENED_LINKS})
        page.call("Network.enable")
        page.call("Network.setCacheDisabled", {"cacheDisabled": True})
        page.call("Network.emulateNetworkConditions", {
            "offline": False, "latency": 40,
            "downloadThroughput": a.rate, "uploadThroughput": a.rate})
        game = Game(page)

        step = f"loading the page from {origin} at {a.rate // 1024} KB/s"
        t0 = time.monotonic()
        page.navigate(origin + "/", timeout=LOAD_TIMEOUT)
        deadline = time.monotonic() + LOAD_TIMEOUT
        while True:
            failed_loads += [p for m, p in page.events if m == "Network.loadingFailed" and p not in failed_loads]
            if failed_loads:
                raise Failure("a file failed to load: " + "; ".join(
                    f"{p.get('errorText')} ({p.get('type')})" for p in failed_loads))
            if page.evaluate("typeof Module === 'object' && Module.firstFrameAt > 0"):
                break
            if time.monotonic() > deadline:
                raise Failure(f"no first frame within {LOAD_TIMEOUT:.0f} s")
            page.pump(1.0)
        loaded = time.monotonic() - t0
        page.wait_for("typeof Module._wordnest_query === 'function'", 60, "the game's query hook")
        files = page.evaluate(
            "performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))"
            ".map(e => [e.name, e.encodedBodySize, e.decodedBodySize])")
        big = sum(f[1] for f in files)
        print(f"slow client test: first frame after {loaded:.0f} s at {a.rate // 1024} KB/s, "
              f"{big} bytes over the wire ({len(files)} files)")

        step = "the consent's privacy link"
        game.scene("Menu", LOAD_TIMEOUT)
        # The popup stays while the link opens, so one tap, not game.tap's "until it goes".
        b = game.steady("Privacy Policy")
        ox, oy = game.origin()
        page.tap(ox + b["x"], oy + b["y"])
        page.wait_for("window.openedLinks.length > 0", 30, "the privacy policy to be opened")
        opened = page.evaluate("window.openedLinks")
        if opened[0] != origin + "/privacy.html":
            raise Failure(f"the privacy policy opened {opened[0]!r}, not {origin}/privacy.html")
        status = page.evaluate(f"fetch({json.dumps(opened[0])}).then(r => r.status)")
        if status != 200:
            raise Failure(f"{opened[0]} answers {status}")
        game.tap("Accept")

        step = "the remote services on the page's origin"
        game.wait(lambda q: q.get("prefs", {}).get("MyCountryCodeis") == "DE",
                  "the country lookup's answer in the store", 180)
        names = [f[0] for f in page.evaluate("performance.getEntriesByType('resource').map(e => [e.name])")]
        for want in ("/index.plist", "/json/"):
            if not any(n.startswith(origin + want) for n in names):
                raise Failure(f"nothing was fetched from {origin}{want}; fetched: {names}")
        stray = [n for n in names if n.startswith(DESKTOP_ORIGIN)]
        if stray:
            raise Failure(f"the page still reaches the desktop's address: {stray}")
        failed_loads += [p for m, p in page.events if m == "Network.loadingFailed" and p not in failed_loads]
        if failed_loads:
            raise Failure("a file failed to load: " + "; ".join(str(p.get("errorText")) for p in failed_loads))
        print(f"slow client test: passed (home screen at {a.rate // 1024} KB/s; privacy page, remote "
              f"configuration and country lookup all on {origin})")
        return 0
    except (Failure, CdpError, OSError, KeyError, TypeError) as e:
        print(f"slow client test: FAILED while {step}: {e}", file=sys.stderr)
        if page:
            for line in page.console[-100:]:
                print("  " + line, file=sys.stderr)
        p = os.path.join(work, "devserver.log")
        if os.path.exists(p):
            with open(p) as f:
                print("slow client test: devserver.log: " + " | ".join(f.read().splitlines()[-10:]), file=sys.stderr)
        a.keep = True
        print(f"slow client test: logs kept in {work}", file=sys.stderr)
        return 1
    finally:
        if page:
            page.close()
        browser.close(remove_profile=False)
        server.stop()
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
