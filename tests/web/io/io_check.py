#!/usr/bin/env python3
"""Checks the browser's halves of the engine's I/O in headless Chromium.

Builds tests/web/io/IoCheckPage.cpp with emcc against the web dependency
prefix (only SQLite is needed), serves it from one loopback server and answers
its requests from another (a different origin, so CORS applies), then reads
what the page printed:
- every HTTP rule of the fetch worker (CORS refused, 404 body, size cap by
  Content-Length and while streaming, connect and total time-outs, redirects,
  a redirect to data:, a refused scheme, no server, cancel);
- the data folder kept across browser restarts of one profile;
- site data blocked in the profile: the store runs from memory, and says so;
- hiding the page commits what is pending and flushes it;
- a file removed while a flush reads the folder is no storage failure;
- the IndexedDB connection lost after a good start: flushing fails, noticed;
- a full quota (through the DevTools protocol, when tests/web/cdp.py is there).

usage: io_check.py [--deps PREFIX] [--out DIR]
Exits 0 when everything held; otherwise prints the page's log and exits 1.
"""
import argparse, glob, json, os, shutil, subprocess, sys, tempfile, time, urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
SOURCES = ["engine/net/HttpClient.cpp", "engine/net/HttpRequest.cpp", "engine/net/HttpWorker.web.cpp",
           "engine/platform/Log.cpp", "engine/prefs/PreferenceStore.cpp", "engine/prefs/SqlitePreferenceStore.cpp",
           "engine/prefs/PersistentStorage.cpp", "engine/prefs/DataFolderSync.web.cpp",
           "engine/net/UnreachableHosts.cpp", "engine/prefs/StoredRows.cpp", "engine/prefs/UnsavedPreferences.cpp"]

# Lines the fetch run must print (name: text that must be in its line).
HTTP_EXPECT = {
    "ok": "ok=1 status=200 bytes=5",
    "nocors": "error=[the browser refused the request",
    "missing": "ok=0 status=404 bytes=8 error=[HTTP 404] body=[not here]",
    "big-length": "error=[too large]",
    "big-chunked": "error=[too large]",
    "slow-headers": "error=[timed out]",
    "slow-body": "error=[timed out]",
    "redirect-ok": "ok=1 status=200 bytes=5",
    "redirect-data": "ok=0",
    "refused-scheme": "error=[unsupported protocol]",
    "no-server": "error=[the browser refused the request",
    "cancel": "done=1 error=[cancelled]",
}


def find_deps(given):
    if given:
        return given
    if os.environ.get("WORDNEST_WEB_DEPS"):
        return os.environ["WORDNEST_WEB_DEPS"]
    cache = os.environ.get("WORDNEST_WEB_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "wordnest-web")
    found = sorted(glob.glob(os.path.join(cache, "deps-*", "lib", "libsqlite3.a")))
    return os.path.dirname(os.path.dirname(found[0])) if found else None


def build(deps, out):
    os.makedirs(out, exist_ok=True)
    cmd = ["em++", "-std=c++20", "-fexceptions", "-O1", "-I" + ROOT, "-I" + os.path.join(deps, "include"),
           '-DWORDNEST_VERSION="check"', os.path.join(HERE, "IoCheckPage.cpp")]
    cmd += [os.path.join(ROOT, s) for s in SOURCES]
    cmd += [os.path.join(deps, "lib", "libsqlite3.a"), "--pre-js", os.path.join(ROOT, "web", "idbfs.js"),
            "-lidbfs.js", "-sEXPORTED_FUNCTIONS=_main,_malloc", "-sALLOW_MEMORY_GROWTH=1", "-sMINIFY_HTML=0",
            "-o", os.path.join(out, "io.html")]
    subprocess.run(cmd, check=True)


def serve(folder):
    p = subprocess.Popen([sys.executable, os.path.join(HERE, "server.py"), "0", folder], stdout=subprocess.PIPE,
                         text=True)
    return p, int(p.stdout.readline())


def page_lines(log):
    out = []
    for line in open(log, errors="replace"):
        if "CONSOLE" in line and '"' in line:
            out.append(line.split('"', 1)[1].rsplit('", source', 1)[0])
    return out


def run_chromium(profile, url, seconds=30, extra=()):
    log = os.path.join(profile + ".log")
    args = ["chromium", "--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--enable-logging=stderr", "--v=0",
            "--user-data-dir=" + profile, *extra, url]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses root
    with open(log, "w") as f:
        p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=f)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not any(l.startswith("DONE") for l in page_lines(log)):
        time.sleep(0.2)
    time.sleep(0.5)  # the flush after the last commit
    p.terminate()
    p.wait(timeout=20)
    return page_lines(log)


def line(lines, prefix):
    return next((l for l in lines if l.startswith(prefix)), "")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--deps")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "web-io-check"))
    a = ap.parse_args()
    deps = find_deps(a.deps)
    if not deps:
        print("io_check: no web dependency prefix (run scripts/build-web first, or pass --deps)")
        return 1
    build(deps, a.out)
    page, page_port = serve(a.out)
    api, api_port = serve(a.out)
    tmp = tempfile.mkdtemp(prefix="wordnest-io-")
    failures = []
    shown = []

    def check(what, ok, lines):
        print(("ok    " if ok else "FAIL  ") + what)
        if not ok:
            failures.append(what)
            shown.append((what, lines))

    try:
        base = f"http://127.0.0.1:{page_port}/io.html"
        kept = os.path.join(tmp, "kept")
        lines = run_chromium(kept, base + f"?base=http://localhost:{api_port}")
        for name, want in HTTP_EXPECT.items():
            check(f"fetch {name}", want in line(lines, f"HTTP {name}:"), lines)
        check("no cancelled callback runs", not any("CALLBACK RAN" in l for l in lines), lines)
        check("first run is kept", "runs=1 keeps=1" in line(lines, "STORAGE dir"), lines)
        lines = run_chromium(kept, base)
        check("the store survives a browser restart", "runs=2 keeps=1" in line(lines, "STORAGE dir"), lines)

        blocked = os.path.join(tmp, "blocked")
        os.makedirs(os.path.join(blocked, "Default"))
        with open(os.path.join(blocked, "Default", "Preferences"), "w") as f:
            json.dump({"profile": {"default_content_setting_values": {"cookies": 2}}}, f)
        lines = run_chromium(blocked, base)
        st = line(lines, "STORAGE dir")
        check("site data blocked: plays from memory, not kept",
              "dir=/memory/wordnest runs=1 keeps=0" in st and "refused IndexedDB" in st, lines)

        lines = run_chromium(kept, base + "?hide=1")
        check("hiding the page commits and flushes at once", "HIDE committed=1 flushed=1" in line(lines, "HIDE"),
              lines)
        lines = run_chromium(kept, base)
        check("what was written just before hiding is there next time",
              "STORAGE hidden=7" in lines and "runs=4 keeps=1" in line(lines, "STORAGE dir"), lines)

        lines = run_chromium(kept, base + "?vanish=1")
        check("a file removed during a flush is no storage failure",
              "VANISH flushing=1" in lines and "keeps=1" in line(lines, "DONE") and "failure=[]" in line(lines, "DONE"),
              lines)

        lines = run_chromium(kept, base + "?break=1")
        check("a flush failing after a good start is noticed",
              "runs=6 keeps=1" in line(lines, "STORAGE dir") and "keeps=0 flushes=2" in line(lines, "DONE"), lines)

        sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
        try:
            import cdp
        except ImportError:
            cdp = None
        if cdp is None:
            print("skip  quota full (tests/web/cdp.py is not here)")
        else:
            c = cdp.Chromium(profile=kept).start()
            try:
                p = c.page()
                o = urllib.parse.urlsplit(base)
                # A quota of 0 reads as "no override"; one byte is full.
                p.call("Storage.overrideQuotaForOrigin", {"origin": f"{o.scheme}://{o.netloc}", "quotaSize": 1})
                p.navigate(base)
                p.wait_for("document.title !== undefined", 10, "the page")
                end = time.monotonic() + 20
                while time.monotonic() < end and not any("DONE" in l for l in p.console):
                    p.pump(0.5)
                lines = p.console
                done = next((l for l in lines if "DONE" in l), "")
                check("quota full: the flush fails at once and is noticed",
                      "keeps=0" in done and "QuotaExceededError" in done, lines)
            finally:
                c.close(remove_profile=False)
    finally:
        page.terminate()
        api.terminate()
        shutil.rmtree(tmp, ignore_errors=True)
    for what, lines in shown:
        print(f"--- the page's log for: {what}")
        for l in lines:
            print("   ", l)
    print(f"io_check: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
