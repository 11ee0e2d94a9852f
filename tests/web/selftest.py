#!/usr/bin/env python3
"""Checks the browser test's own tools against a small page: Chromium starts
headless from its own profile, pointer drags arrive as real pointer events in
order, localStorage survives a reload in the same profile, a page from one
development server reads another's answers (CORS), a .wasm file is served with
the type streaming compilation insists on, and the console is collected.

usage: selftest.py DEVSERVER [--keep DIR]
"""

import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import CdpError, Chromium  # noqa: E402
from serve import DevServer  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("devserver")
    ap.add_argument("--keep", help="a folder to keep the screenshots and logs in")
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="wordnest-selftest-")
    out = a.keep or work
    os.makedirs(out, exist_ok=True)
    web = os.path.join(work, "web")
    shutil.copytree(os.path.join(HERE, "selftest"), web)
    with open(os.path.join(web, "empty.wasm"), "wb") as f:
        f.write(b"\0asm\1\0\0\0")  # the smallest module there is
    page_server = DevServer(a.devserver, web=web).start()
    remote_server = DevServer(a.devserver).start()
    browser = Chromium(log_path=os.path.join(out, "chromium.log"))
    page = None
    try:
        browser.start()
        page = browser.page()
        page.navigate(page_server.url("/?remote=" + remote_server.url("/index.plist")))
        page.wait_for("window.firstFrameAt > 0", 60, "the first frame")
        page.wait_for("window.remote && window.wasm", 60, "the fetch and the module")
        remote = page.evaluate("window.remote")
        check(remote.get("status") == 200 and remote.get("size", 0) > 0, f"cross-origin fetch: {remote}")
        check(page.evaluate("window.wasm") == "ok", "streaming compile: " + str(page.evaluate("window.wasm")))
        check(page.evaluate("window.keptDrags") == 0, "a fresh profile starts with no drags")

        rect = page.evaluate("(() => { const r = canvas.getBoundingClientRect(); return [r.left, r.top]; })()")
        pts = [(50, 100), (250, 100), (150, 350)]
        page.drag([(rect[0] + x, rect[1] + y) for x, y in pts], release=False)
        page.screenshot(os.path.join(out, "selftest-mid-drag.png"))
        page.release((rect[0] + pts[-1][0], rect[1] + pts[-1][1]))
        page.wait_for("window.drags.length === 1", 20, "the drag to end")
        drag = page.evaluate("window.drags[0]")
        check(len(drag) >= 10, f"a drag of {len(drag)} points")
        for (x, y), want in zip((drag[0], drag[len(drag) // 2], drag[-1]), [pts[0], None, pts[-1]]):
            if want:
                check(abs(x - want[0]) < 1.5 and abs(y - want[1]) < 1.5, f"drag point {(x, y)} wants {want}")
        xs = [p[0] for p in drag[: len(drag) // 2]]
        check(xs == sorted(xs), "the drag's points arrive in order")

        page.reload()
        page.wait_for("window.firstFrameAt > 0", 60, "the first frame after the reload")
        check(page.evaluate("window.keptDrags") == 1, "localStorage kept the drag across the reload")
        page.pump(0.3)
        check(any("first frame" in line for line in page.console), "the console was collected")
        check(any("drag of" in line for line in page.console), "console lines from before the reload too")
        print(f"selftest: passed (chromium {browser.binary}, DevTools port {browser.port})")
        return 0
    except (CdpError, AssertionError, OSError) as e:
        print(f"selftest: FAILED: {e}", file=sys.stderr)
        if page:
            print("selftest: the browser console:", file=sys.stderr)
            for line in page.console:
                print("  " + line, file=sys.stderr)
            try:
                print("selftest: screenshot " + page.screenshot(os.path.join(out, "selftest-failure.png")),
                      file=sys.stderr)
            except (CdpError, OSError):
                pass
        return 1
    finally:
        if page:
            page.close()
        browser.close()
        page_server.stop()
        remote_server.stop()
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)


def check(ok, what):
    if not ok:
        raise AssertionError(what)


if __name__ == "__main__":
    sys.exit(main())
