#!/usr/bin/env python3
"""The browser's first visit without the late content in its package.

On a fresh profile the page must show its first frame before it asks for any
file of late/ (the sounds, music, word definitions and the secondary
catalogue, content/late.txt in the package), then fetch every one of them
into the game's content folder, with no console line about a missing file.
Prints what was transferred before the first frame and in all.

usage: late_content_check.py DEVSERVER WEB_DIR
Exit 0 passed, 1 failed.
"""

import argparse
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import CdpError, Chromium  # noqa: E402
from serve import DevServer  # noqa: E402

LOAD_TIMEOUT = float(os.environ.get("WORDNEST_WEB_LOAD_TIMEOUT", "300"))

RESOURCES = """(() => {
  const nav = performance.getEntriesByType('navigation')[0];
  const all = performance.getEntriesByType('resource').map(e =>
      ({url: e.name, start: e.startTime, bytes: e.transferSize, body: e.decodedBodySize}));
  return {first: Module.firstFrameAt, page: nav ? nav.transferSize : 0, all: all};
})()"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("devserver")
    ap.add_argument("web")
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="wn-late-")
    server = DevServer(a.devserver, web=a.web, log_path=os.path.join(work, "devserver.log")).start()
    browser = Chromium(profile=os.path.join(work, "profile"), log_path=os.path.join(work, "chromium.log"))
    os.makedirs(browser.profile, exist_ok=True)
    page = None
    try:
        browser.start()
        page = browser.page()
        page.set_viewport(540, 960)
        page.navigate(server.url("/"))
        page.wait_for("typeof Module === 'object' && Module.firstFrameAt > 0", LOAD_TIMEOUT, "the first frame")
        late = [f for f in page.evaluate(
            "Module.FS.readFile('/content/late.txt', {encoding: 'utf8'})").split("\n") if f]
        if not late:
            raise CdpError("the package lists no late files")
        exists = "(f => Module.FS.analyzePath('/content/' + f).exists)"
        page.wait_for(f"{json.dumps(late)}.every({exists})", LOAD_TIMEOUT,
                      f"the {len(late)} late files to arrive")
        page.pump(0.5)
        r = page.evaluate(RESOURCES)
        early = [e for e in r["all"] if "/late/" in e["url"] and e["start"] < r["first"]]
        if early:
            raise CdpError(f"late files asked for before the first frame: {[e['url'] for e in early]}")
        fetched = [e for e in r["all"] if "/late/" in e["url"]]
        if len(fetched) < len(late):
            raise CdpError(f"{len(late)} late files listed, {len(fetched)} fetched")
        before = r["page"] + sum(e["bytes"] for e in r["all"] if e["start"] < r["first"])
        total = r["page"] + sum(e["bytes"] for e in r["all"])
        bad = [line for line in page.console if any(os.path.basename(f) in line for f in late)]
        if bad:
            raise CdpError("the console names late files: " + "; ".join(bad[:5]))
        print(f"late content check: first frame at {r['first']:.0f} ms after {before} bytes; "
              f"{len(fetched)} late files ({sum(e['bytes'] for e in fetched)} bytes) after it; "
              f"{total} bytes in all")
        print("late content check: passed")
        return 0
    except CdpError as e:
        print(f"late content check: FAILED: {e}", file=sys.stderr)
        if page:
            print("\n".join(page.console[-30:]), file=sys.stderr)
        return 1
    finally:
        browser.close()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
