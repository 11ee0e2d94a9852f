#!/usr/bin/env python3
"""Sizes of the browser build and its time to the first frame in headless Chromium.

usage: measure-web.py DEVSERVER WEB_DIR [RUNS] [--desktop BUILD_DIR]

Prints every file of WEB_DIR raw and gzipped (level 9, what a server's
compression would send), then RUNS page loads (default 5), each in a fresh
profile (nothing cached, an empty IndexedDB) and then once reloaded in the same
profile (cached files, the store kept): the time from navigation start to the
first picture on the canvas, Module.firstFrameAt, set by the engine at its first
present (performance.now() counts from the navigation start). With --desktop,
also runs tools/firstframe/measure-first-frame.sh on that build (under
xvfb-run -a when there is no $DISPLAY) for the desktop figure beside it.
"""

import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "web"))
from cdp import Chromium  # noqa: E402
from serve import DevServer  # noqa: E402


def sizes(web):
    print(f"{'file':<28} {'raw':>12} {'gzip -9':>12}")
    total_raw = total_gz = 0
    seen = {}
    for name in sorted(os.listdir(web)):
        path = os.path.join(web, name)
        if not os.path.isfile(path) or os.path.splitext(name)[1] not in (".html", ".js", ".wasm", ".data"):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if data in seen:  # index.html is a copy of the page: counted once
            print(f"{name:<28} {'(same as ' + seen[data] + ')':>25}")
            continue
        seen[data] = name
        gz = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += gz
        print(f"{name:<28} {len(data):>12,} {gz:>12,}")
    print(f"{'total':<28} {total_raw:>12,} {total_gz:>12,}")


def first_frames(devserver, web, runs):
    server = DevServer(devserver, web=web).start()
    cold, warm = [], []
    try:
        for _ in range(runs):
            work = tempfile.mkdtemp(prefix="wordnest-measure-")
            browser = Chromium(profile=os.path.join(work, "profile"))
            os.makedirs(browser.profile)
            try:
                browser.start()
                page = browser.page()
                page.set_viewport(540, 960)
                page.navigate(server.url("/"))
                cold.append(page.wait_for("typeof Module === 'object' && Module.firstFrameAt", 300,
                                          "the first frame"))
                page.pump(3.0)  # the store's first commit reaches IndexedDB
                page.evaluate("window.beforeReload = true")
                page.reload()
                warm.append(page.wait_for("!window.beforeReload && typeof Module === 'object' && "
                                          "Module.firstFrameAt", 300, "the first frame after the reload"))
                page.close()
            finally:
                browser.close()
                shutil.rmtree(work, ignore_errors=True)
    finally:
        server.stop()
    for what, xs in (("fresh profile", cold), ("reload, same profile", warm)):
        print(f"first frame, {what}: median {statistics.median(xs) / 1000:.3f} s, "
              f"min {min(xs) / 1000:.3f} s, max {max(xs) / 1000:.3f} s over {len(xs)} loads")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("devserver")
    ap.add_argument("web")
    ap.add_argument("runs", nargs="?", type=int, default=5)
    ap.add_argument("--desktop", help="a desktop release build folder, for its first-frame figure")
    a = ap.parse_args()
    sizes(a.web)
    first_frames(a.devserver, a.web, a.runs)
    if a.desktop:
        script = os.path.join(HERE, "..", "..", "..", "tools", "firstframe", "measure-first-frame.sh")
        cmd = [script, a.desktop, str(a.runs)]
        if not os.environ.get("DISPLAY"):
            cmd = ["xvfb-run", "-a"] + cmd
        print(f"desktop (tools/firstframe/measure-first-frame.sh {a.desktop} {a.runs}):")
        sys.stdout.flush()
        subprocess.run(cmd, check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
