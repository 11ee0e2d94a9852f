#!/usr/bin/env python3
"""What the browser build costs a phone: sizes, bytes on the wire, first frames
under network and CPU limits, idle and orbit work, and Lighthouse's scores.

usage: measure-web.py DEVSERVER WEB_DIR [RUNS] [--desktop BUILD_DIR]
                      [--only PARTS] [--lighthouse PATH]

PARTS (comma separated, default all): sizes, bytes, frames, idle, orbit,
lighthouse.

sizes       every file of WEB_DIR raw and gzipped (level 9), and what a server
            sends of it when a precompressed copy (.br, .gz) sits beside it.
bytes       the bytes the server sent (headers and bodies, counted by a proxy in
            front of `devserver --web`) for a first visit in a fresh profile, up
            to the home screen with everything fetched after the first frame,
            and for a reload of the same profile.
frames      RUNS page loads, each in a fresh profile, per condition: no limits,
            the "4G" and "Fast 3G" network presets below, and 4x CPU slowdown;
            the time from navigation start to the first picture on the canvas
            (Module.firstFrameAt, set by the engine at its first present).
idle        the page's main-thread task time per second on the home screen
            once it has settled (Performance.getMetrics TaskDuration).
orbit       frames drawn per second while a finger turns the lounge's camera,
            on a 390x844 phone screen at device pixel ratios 3 and 1, with and
            without 4x CPU slowdown (frames counted as the WebGL clears the
            engine does once per drawn frame).
lighthouse  Lighthouse's mobile run (its own throttling) against the served
            folder: performance, accessibility and best practices.

With --desktop, also runs tools/firstframe/measure-first-frame.sh on that build
(under xvfb-run -a when there is no $DISPLAY) for the desktop figure beside it.
"""

import argparse
import gzip
import http.client
import http.server
import json
import math
import os
import shutil
import socketserver
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "web"))
from cdp import Chromium  # noqa: E402
from serve import DevServer  # noqa: E402

PARTS = ("sizes", "bytes", "frames", "idle", "orbit", "lighthouse")

# Chromium DevTools' presets (bytes per second, milliseconds of latency).
NETWORKS = {
    "4G": {"latency": 60 * 2.75, "downloadThroughput": 9e6 * 0.9 / 8, "uploadThroughput": 1.5e6 * 0.9 / 8},
    "Fast 3G": {"latency": 150 * 3.75, "downloadThroughput": 1.6e6 * 0.9 / 8,
                "uploadThroughput": 750e3 * 0.9 / 8},
}

PHONE = (390, 844)


def sizes(web):
    print(f"{'file':<36} {'raw':>12} {'gzip -9':>12} {'sent':>12}")
    total_raw = total_gz = total_sent = 0
    seen = {}
    for name in sorted(os.listdir(web)):
        path = os.path.join(web, name)
        if not os.path.isfile(path) or name == "SIZES" or name.endswith((".gz", ".br")):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if data in seen:  # index.html is a copy of the page: counted once
            print(f"{name:<36} {'(same as ' + seen[data] + ')':>25}")
            continue
        seen[data] = name
        gz = len(gzip.compress(data, 9))
        sent = min([len(data)] + [os.path.getsize(path + e) for e in (".br", ".gz") if os.path.isfile(path + e)])
        total_raw += len(data)
        total_gz += gz
        total_sent += sent
        print(f"{name:<36} {len(data):>12,} {gz:>12,} {sent:>12,}")
    print(f"{'total':<36} {total_raw:>12,} {total_gz:>12,} {total_sent:>12,}")
    sys.stdout.flush()


class CountingProxy:
    """A plain HTTP proxy in front of the development server that counts the
    bytes it sends back (status line, headers and body), so what a service
    worker fetches is counted as well as what the page does."""

    def __init__(self, upstream):
        self.upstream = urllib.parse.urlparse(upstream)
        self.sent = 0
        self.requests = 0
        self.lock = threading.Lock()
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                conn = http.client.HTTPConnection(proxy.upstream.hostname, proxy.upstream.port, timeout=120)
                headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection")}
                conn.request("GET", self.path, headers=headers)
                r = conn.getresponse()
                body = r.read()
                head = f"HTTP/1.1 {r.status} {r.reason}\r\n"
                self.send_response_only(r.status, r.reason)
                for k, v in r.getheaders():
                    if k.lower() in ("connection", "transfer-encoding", "content-length", "keep-alive"):
                        continue
                    self.send_header(k, v)
                    head += f"{k}: {v}\r\n"
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                if body:
                    self.wfile.write(body)
                conn.close()
                with proxy.lock:
                    proxy.sent += len(head) + len(body) + 24
                    proxy.requests += 1

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True

        self.server = Server(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self, path="/"):
        return f"http://127.0.0.1:{self.server.server_address[1]}{path}"

    def take(self):
        with self.lock:
            sent, n = self.sent, self.requests
            self.sent = self.requests = 0
        return sent, n

    def stop(self):
        self.server.shutdown()


class Session:
    """One fresh browser profile and its page."""

    def __init__(self, phone=False, scale=1):
        self.work = tempfile.mkdtemp(prefix="wordnest-measure-")
        self.browser = Chromium(profile=os.path.join(self.work, "profile"))
        os.makedirs(self.browser.profile)
        self.browser.start()
        self.page = self.browser.page()
        w, h = PHONE if phone else (540, 960)
        self.page.call("Emulation.setDeviceMetricsOverride",
                       {"width": w, "height": h, "deviceScaleFactor": scale, "mobile": phone})
        if phone:
            self.page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def limit(self, network=None, cpu=1):
        self.page.call("Network.enable")
        if network:
            self.page.call("Network.emulateNetworkConditions", dict(NETWORKS[network], offline=False))
        self.page.call("Emulation.setCPUThrottlingRate", {"rate": cpu})

    def first_frame(self, url, timeout=600):
        self.page.navigate(url, timeout=timeout)
        return self.page.wait_for("typeof Module === 'object' && Module.firstFrameAt", timeout, "the first frame")

    def query(self):
        return self.page.evaluate("JSON.parse(Module.UTF8ToString(Module._wordnest_query()))")

    def wait_scene(self, name, timeout=300):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                q = self.query()
                if q.get("scene") == name and not q.get("busy"):
                    return q
            except Exception:  # the module may not be up yet
                pass
            self.page.pump(0.25)
        raise RuntimeError(f"the page did not reach {name} in {timeout} s")

    def close(self):
        try:
            self.page.close()
        finally:
            self.browser.close()
            shutil.rmtree(self.work, ignore_errors=True)


def quiet_network(proxy, settle=3.0, timeout=120):
    """Waits until the server has sent nothing for `settle` seconds."""
    deadline = time.monotonic() + timeout
    last = proxy.sent
    still = time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.25)
        if proxy.sent != last:
            last, still = proxy.sent, time.monotonic()
        elif time.monotonic() - still >= settle:
            return


def transferred(server):
    proxy = CountingProxy(server.url("/"))
    s = Session(phone=True, scale=3)
    try:
        s.first_frame(proxy.url("/"))
        s.wait_scene("Menu")
        s.page.pump(2.0)
        quiet_network(proxy)
        first, n1 = proxy.take()
        s.page.evaluate("window.beforeReload = true")
        s.page.reload()
        s.page.wait_for("!window.beforeReload && typeof Module === 'object' && Module.firstFrameAt", 300,
                        "the first frame after the reload")
        s.wait_scene("Menu")
        quiet_network(proxy)
        again, n2 = proxy.take()
    finally:
        s.close()
        proxy.stop()
    print(f"bytes sent, first visit to the home screen (and what follows it): {first:,} in {n1} requests")
    print(f"bytes sent, reload of the same profile: {again:,} in {n2} requests")
    sys.stdout.flush()


def summary(xs):
    return (f"median {statistics.median(xs) / 1000:.3f} s, min {min(xs) / 1000:.3f} s, "
            f"max {max(xs) / 1000:.3f} s over {len(xs)} loads")


def first_frames(server, runs):
    conditions = [("no limits", None, 1), ("4G", "4G", 1), ("Fast 3G", "Fast 3G", 1), ("4x CPU slowdown", None, 4)]
    for what, network, cpu in conditions:
        xs = []
        for _ in range(runs):
            s = Session(phone=True, scale=3)
            try:
                s.limit(network, cpu)
                xs.append(s.first_frame(server.url("/")))
            finally:
                s.close()
        print(f"first frame, fresh profile, {what}: {summary(xs)}")
        sys.stdout.flush()
    # The reload after a first visit, as before.
    xs = []
    for _ in range(runs):
        s = Session(phone=True, scale=3)
        try:
            s.first_frame(server.url("/"))
            s.wait_scene("Menu")
            s.page.pump(3.0)  # the store's first commit reaches IndexedDB
            s.page.evaluate("window.beforeReload = true")
            s.page.reload()
            xs.append(s.page.wait_for("!window.beforeReload && typeof Module === 'object' && Module.firstFrameAt",
                                      300, "the first frame after the reload"))
        finally:
            s.close()
    print(f"first frame, reload of the same profile: {summary(xs)}")
    sys.stdout.flush()


def task_ms(page):
    m = {x["name"]: x["value"] for x in page.call("Performance.getMetrics")["metrics"]}
    return m["TaskDuration"] * 1000.0


def idle(server, seconds=10.0):
    s = Session(phone=True, scale=3)
    try:
        s.first_frame(server.url("/"))
        s.wait_scene("Menu")
        s.page.call("Performance.enable")
        s.page.pump(5.0)  # the first start's popups grow in, the store commits
        t0, w0 = task_ms(s.page), time.monotonic()
        s.page.pump(seconds)
        t1, w1 = task_ms(s.page), time.monotonic()
    finally:
        s.close()
    print(f"idle home screen: {(t1 - t0) / (w1 - w0):.2f} ms of main-thread tasks per second "
          f"over {w1 - w0:.1f} s (a static page costs about 0.1)")
    sys.stdout.flush()


COUNT_FRAMES = """(() => {
  const c = Module.canvas;
  const gl = c.getContext('webgl2') || c.getContext('webgl');
  if (!gl.__counted) {
    const clear = gl.clear.bind(gl);
    window.__frames = 0;
    gl.clear = (bits) => { window.__frames++; return clear(bits); };
    gl.__counted = true;
  }
  return [c.width, c.height];
})()"""


def orbit(server, seconds=4.0):
    for scale in (3, 1):
        for cpu in (1, 4):
            s = Session(phone=True, scale=scale)
            try:
                s.first_frame(server.url("/?scene=decor1"))
                s.wait_scene("decor1")
                s.page.pump(4.0)
                size = s.page.evaluate(COUNT_FRAMES)
                s.page.call("Emulation.setCPUThrottlingRate", {"rate": cpu})
                w, h = PHONE
                y = h * 0.45
                s.page.touch("touchStart", w * 0.2, y)
                s.page.evaluate("window.__frames = 0")
                start = time.monotonic()
                k = 0
                while time.monotonic() - start < seconds:
                    k += 1
                    x = w * (0.2 + 0.6 * (0.5 - 0.5 * math.cos(k / 12.0)))
                    s.page.touch("touchMove", x, y)
                    time.sleep(1 / 120)
                frames = s.page.evaluate("window.__frames")
                took = time.monotonic() - start
                s.page.touch("touchEnd")
            finally:
                s.close()
            print(f"orbit, {w}x{h} at {scale}x (drawing buffer {size[0]}x{size[1]}), CPU {cpu}x: "
                  f"{frames / took:.1f} frames per second over {took:.1f} s")
            sys.stdout.flush()


def lighthouse(server, binary):
    out = tempfile.mkdtemp(prefix="wordnest-lighthouse-")
    try:
        report = os.path.join(out, "report.json")
        env = dict(os.environ, CHROME_PATH=os.environ.get("CHROME_PATH", shutil.which("chromium") or ""))
        cmd = [binary, server.url("/"), "--output=json", f"--output-path={report}", "--quiet",
               "--only-categories=performance,accessibility,best-practices",
               "--chrome-flags=--headless=new --no-sandbox --use-gl=swiftshader --enable-unsafe-swiftshader"]
        subprocess.run(cmd, check=True, env=env, timeout=900)
        with open(report) as f:
            r = json.load(f)
    finally:
        shutil.rmtree(out, ignore_errors=True)
    cats = r["categories"]
    audits = r["audits"]
    print("lighthouse (mobile): " + ", ".join(f"{c['title'].lower()} {c['score']:.2f}" for c in cats.values()))
    for key in ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "speed-index",
                "total-byte-weight"):
        if key in audits:
            print(f"  {audits[key]['title']}: {audits[key].get('displayValue', '')}")
    for c in cats.values():
        for ref in c["auditRefs"]:
            a = audits[ref["id"]]
            if ref.get("weight", 0) > 0 and a.get("score") is not None and a["score"] < 0.9:
                print(f"  below 0.9 in {c['title'].lower()}: {a['title']} ({a['score']:.2f})")
    sys.stdout.flush()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("devserver")
    ap.add_argument("web")
    ap.add_argument("runs", nargs="?", type=int, default=5)
    ap.add_argument("--desktop", help="a desktop release build folder, for its first-frame figure")
    ap.add_argument("--only", default=",".join(PARTS), help="which parts, comma separated: " + ", ".join(PARTS))
    ap.add_argument("--lighthouse", default=shutil.which("lighthouse"), help="the lighthouse command (npm)")
    a = ap.parse_args()
    parts = [p for p in a.only.split(",") if p]
    for p in parts:
        if p not in PARTS:
            ap.error(f"no part {p!r}; the parts are {', '.join(PARTS)}")
    if "sizes" in parts:
        sizes(a.web)
    server = DevServer(a.devserver, web=a.web).start()
    try:
        if "bytes" in parts:
            transferred(server)
        if "frames" in parts:
            first_frames(server, a.runs)
        if "idle" in parts:
            idle(server)
        if "orbit" in parts:
            orbit(server)
        if "lighthouse" in parts:
            if not a.lighthouse:
                print("lighthouse: not installed (npm install -g lighthouse@12), skipped")
            else:
                lighthouse(server, a.lighthouse)
    finally:
        server.stop()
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
