"""A small DevTools-protocol client for headless Chromium, on the standard library only.

Starts Debian's chromium with a profile folder of our own, reads the port it
chose from DevToolsActivePort, and talks to one page over a WebSocket (RFC 6455:
the handshake, masked text frames out, fragmented frames, pings and close in).
Console messages, exceptions and log entries are collected while it runs, so a
failing test can print what the page said.
"""

import base64
import hashlib
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request


class CdpError(Exception):
    pass


def find_chromium():
    """The browser to drive: $WORDNEST_CHROMIUM, else chromium (or a Chrome) on PATH."""
    named = os.environ.get("WORDNEST_CHROMIUM")
    if named:
        return named if os.path.isfile(named) and os.access(named, os.X_OK) else None
    for name in ("chromium", "chromium-browser", "google-chrome", "google-chrome-stable"):
        path = shutil.which(name)
        if path:
            return path
    return "/usr/bin/chromium" if os.access("/usr/bin/chromium", os.X_OK) else None


class WebSocket:
    """A client WebSocket over a plain socket (ws:// on loopback only)."""

    GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"

    def __init__(self, url, timeout=30):
        if not url.startswith("ws://"):
            raise CdpError("only ws:// addresses are supported: " + url)
        rest = url[len("ws://"):]
        hostport, _, path = rest.partition("/")
        host, _, port = hostport.rpartition(":")
        self.sock = socket.create_connection((host, int(port)), timeout=timeout)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buf = b""
        key = base64.b64encode(os.urandom(16)).decode()
        request = (
            f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
        )
        self.sock.sendall(request.encode())
        head = self._read_until(b"\r\n\r\n").decode("latin-1")
        status = head.split("\r\n", 1)[0]
        if " 101 " not in status + " ":
            raise CdpError("the WebSocket handshake was refused: " + status)
        want = base64.b64encode(hashlib.sha1((key + self.GUID).encode()).digest()).decode()
        headers = {}
        for line in head.split("\r\n")[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        if headers.get("sec-websocket-accept") != want:
            raise CdpError("the WebSocket handshake answered the wrong key")

    def _read_until(self, marker):
        while marker not in self.buf:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise CdpError("the connection closed during the handshake")
            self.buf += chunk
        head, _, self.buf = self.buf.partition(marker)
        return head

    def _read_exact(self, n):
        while len(self.buf) < n:
            chunk = self.sock.recv(max(65536, n - len(self.buf)))
            if not chunk:
                raise CdpError("the browser closed the connection")
            self.buf += chunk
        out, self.buf = self.buf[:n], self.buf[n:]
        return out

    def _send_frame(self, opcode, payload):
        head = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            head += bytes([0x80 | n])
        elif n < 1 << 16:
            head += bytes([0x80 | 126]) + struct.pack("!H", n)
        else:
            head += bytes([0x80 | 127]) + struct.pack("!Q", n)
        mask = os.urandom(4)
        # Client frames are masked (a server must refuse unmasked ones).
        self.sock.sendall(head + mask + _mask(payload, mask))

    def send_text(self, text):
        self._send_frame(0x1, text.encode("utf-8"))

    def recv_text(self, timeout):
        """The next whole text message (fragments joined); None when none came in time."""
        self.sock.settimeout(timeout)
        parts = []
        try:
            while True:
                b0, b1 = self._read_exact(2)
                fin, opcode = b0 & 0x80, b0 & 0x0F
                n = b1 & 0x7F
                if n == 126:
                    n = struct.unpack("!H", self._read_exact(2))[0]
                elif n == 127:
                    n = struct.unpack("!Q", self._read_exact(8))[0]
                mask = self._read_exact(4) if b1 & 0x80 else None
                payload = self._read_exact(n)
                if mask:
                    payload = _mask(payload, mask)
                if opcode == 0x9:  # ping: answer, keep reading
                    self._send_frame(0xA, payload)
                    continue
                if opcode == 0xA:
                    continue
                if opcode == 0x8:
                    raise CdpError("the browser closed the DevTools connection")
                if opcode in (0x1, 0x2, 0x0):
                    parts.append(payload)
                    if fin:
                        return b"".join(parts).decode("utf-8")
        except socket.timeout:
            if parts:
                raise CdpError("a message stopped half way")
            return None

    def close(self):
        try:
            self._send_frame(0x8, struct.pack("!H", 1000))
        except OSError:
            pass
        self.sock.close()


def _mask(payload, mask):
    # XOR with the 4-byte key, a machine word at a time.
    n = len(payload)
    key = int.from_bytes((mask * ((n + 3) // 4))[:n], "little") if n else 0
    return (int.from_bytes(payload, "little") ^ key).to_bytes(n, "little")


class Chromium:
    """One headless Chromium with its own profile folder; the profile outlives
    restarts of the page (and of the browser) until close(remove_profile=True)."""

    def __init__(self, binary=None, profile=None, window=(540, 960), log_path=None, autoplay=True):
        self.binary = binary or find_chromium()
        if not self.binary:
            raise CdpError("no chromium found (install Debian's chromium, or set WORDNEST_CHROMIUM)")
        self.profile = profile or tempfile.mkdtemp(prefix="wordnest-chromium-")
        self.window = window
        self.log_path = log_path
        # Off: sound waits for the player's gesture, as on a phone.
        self.autoplay = autoplay
        self.proc = None
        self.port = None
        self.browser_path = None

    def start(self, timeout=60):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        args = [
            self.binary,
            "--headless=new",
            "--disable-gpu",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-extensions",
            "--disable-features=Translate,MediaRouter,OptimizationHints",
            "--mute-audio",
            f"--window-size={self.window[0]},{self.window[1]}",
            f"--user-data-dir={self.profile}",
            "--remote-debugging-port=0",
            "about:blank",
        ]
        if self.autoplay:
            args.insert(1, "--autoplay-policy=no-user-gesture-required")
        # Chromium's sandbox refuses to start as root; anyone else keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        log = open(self.log_path, "ab") if self.log_path else subprocess.DEVNULL
        self.proc = subprocess.Popen(args, stdout=log, stderr=log, stdin=subprocess.DEVNULL)
        if log is not subprocess.DEVNULL:
            log.close()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise CdpError(f"chromium ended at start (status {self.proc.returncode})"
                               + (f"; its output is in {self.log_path}" if self.log_path else ""))
            try:
                with open(port_file) as f:
                    lines = f.read().split("\n")
                if len(lines) >= 2 and lines[0].strip().isdigit() and lines[1].startswith("/devtools/"):
                    self.port = int(lines[0])
                    self.browser_path = lines[1].strip()
                    return self
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise CdpError(f"chromium wrote no DevToolsActivePort within {timeout} s")

    def page(self, timeout=30):
        """A session on the browser's first page."""
        deadline = time.monotonic() + timeout
        while True:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=10) as r:
                targets = json.load(r)
            pages = [t for t in targets if t.get("type") == "page" and t.get("webSocketDebuggerUrl")]
            if pages:
                return Page(WebSocket(pages[0]["webSocketDebuggerUrl"], timeout=timeout))
            if time.monotonic() > deadline:
                raise CdpError("chromium shows no page to drive")
            time.sleep(0.1)

    def new_page(self, url, timeout=30):
        """Opens another tab on `url`; returns (a session on it, its target id)."""
        req = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?{url}", method="PUT")
        with urllib.request.urlopen(req, timeout=timeout) as r:
            target = json.load(r)
        return Page(WebSocket(target["webSocketDebuggerUrl"], timeout=timeout)), target["id"]

    def close_page(self, target_id, timeout=30):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{target_id}", timeout=timeout):
            pass

    def stop(self):
        """Ends the browser as a player closing it would (Browser.close, so the
        profile's storage is written out), or by a signal if it does not go."""
        if self.proc and self.proc.poll() is None and self.port:
            try:
                ws = WebSocket(f"ws://127.0.0.1:{self.port}{self.browser_path}", timeout=10)
                ws.send_text(json.dumps({"id": 1, "method": "Browser.close"}))
                self.proc.wait(timeout=20)
            except (OSError, CdpError, subprocess.TimeoutExpired):
                pass
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    def close(self, remove_profile=True):
        self.stop()
        if remove_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """A DevTools session on one page: commands, and the events kept as they come."""

    def __init__(self, ws):
        self.ws = ws
        self.next_id = 0
        self.console = []  # "[type] text" lines, in order
        self.events = []   # other events, (method, params), for waits
        self.call("Runtime.enable")
        self.call("Log.enable")
        self.call("Page.enable")

    def _note(self, msg):
        method, params = msg.get("method"), msg.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(_describe(a) for a in params.get("args", []))
            self.console.append(f"[console.{params.get('type', 'log')}] {text}")
        elif method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            exc = d.get("exception", {})
            self.console.append(f"[exception] {d.get('text', '')} {exc.get('description', '')}".rstrip())
        elif method == "Log.entryAdded":
            e = params.get("entry", {})
            self.console.append(f"[log.{e.get('level', '')}] {e.get('text', '')} {e.get('url', '')}".rstrip())
        else:
            self.events.append((method, params))
            del self.events[:-200]

    def call(self, method, params=None, timeout=60):
        self.next_id += 1
        my = self.next_id
        self.ws.send_text(json.dumps({"id": my, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise CdpError(f"{method}: no answer within {timeout} s")
            text = self.ws.recv_text(left)
            if text is None:
                continue
            msg = json.loads(text)
            if msg.get("id") == my:
                if "error" in msg:
                    raise CdpError(f"{method}: {msg['error'].get('message')} {msg['error'].get('data', '')}")
                return msg.get("result", {})
            if "method" in msg:
                self._note(msg)

    def pump(self, seconds):
        """Takes in events for a while (console lines arrive this way too)."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            text = self.ws.recv_text(left)
            if text:
                msg = json.loads(text)
                if "method" in msg:
                    self._note(msg)

    def evaluate(self, expression, timeout=60):
        """The value of a JS expression (promises awaited); raises on a thrown error."""
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in r:
            d = r["exceptionDetails"]
            raise CdpError(f"evaluating {expression[:80]!r}: {d.get('exception', {}).get('description') or d.get('text')}")
        return r.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what, poll=0.25):
        """Polls a JS expression until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        last_error = None
        while time.monotonic() < deadline:
            try:
                v = self.evaluate(expression)
                if v:
                    return v
            except CdpError as e:
                last_error = e
            self.pump(poll)
        raise CdpError(f"waited {timeout} s for {what}" + (f" (last error: {last_error})" if last_error else ""))

    def navigate(self, url, timeout=120):
        self.events.clear()
        r = self.call("Page.navigate", {"url": url}, timeout=timeout)
        if r.get("errorText"):
            raise CdpError(f"navigating to {url}: {r['errorText']}")
        self.wait_for("document.readyState === 'complete'", timeout, f"{url} to load")

    def reload(self, timeout=120):
        self.call("Page.reload", {"ignoreCache": False}, timeout=timeout)
        # The old document may still answer for a moment: wait for the new one.
        self.pump(0.5)
        self.wait_for("document.readyState === 'complete'", timeout, "the page to load again")

    def set_viewport(self, width, height, scale=1, mobile=False):
        """Fixes the page's viewport (CSS pixels), whatever the window around it;
        mobile: a phone's (its pixel ratio `scale`, a touch screen, portrait when
        taller than wide)."""
        params = {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile}
        if mobile:
            params["screenOrientation"] = ({"type": "portraitPrimary", "angle": 0} if height >= width
                                           else {"type": "landscapePrimary", "angle": 90})
        self.call("Emulation.setDeviceMetricsOverride", params)
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": mobile, "maxTouchPoints": 5 if mobile else 1})

    def touch_tap(self, x, y, hold=0.08):
        """A finger's tap: touch events only (the page must take touch)."""
        self.touch("touchStart", x, y)
        time.sleep(hold)
        self.touch("touchEnd")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"}, timeout=120)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    # Pointer input, in page (CSS) coordinates, through the browser's own input path.
    def mouse(self, kind, x, y, buttons=0):
        self.call("Input.dispatchMouseEvent", {
            "type": kind, "x": float(x), "y": float(y), "button": "left" if kind != "mouseMoved" or buttons else "none",
            "buttons": buttons, "clickCount": 1 if kind in ("mousePressed", "mouseReleased") else 0,
            "pointerType": "mouse"})

    def tap(self, x, y, hold=0.08):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, buttons=1)
        time.sleep(hold)
        self.mouse("mouseReleased", x, y)

    def drag(self, points, steps=6, step_pause=0.02, release=True):
        """Presses at the first point, moves through the others in small steps,
        and (unless told not to) lifts at the last."""
        x, y = points[0]
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, buttons=1)
        time.sleep(step_pause * 2)
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            for k in range(1, steps + 1):
                t = k / steps
                self.mouse("mouseMoved", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, buttons=1)
                time.sleep(step_pause)
        if release:
            self.release(points[-1])

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": float(x), "y": float(y), "id": 1,
                                                 "radiusX": 4, "radiusY": 4, "force": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def touch_drag(self, points, steps=6, step_pause=0.02):
        """The same drag with one finger: touch events, as a phone sends them.
        The page must take touch (Emulation.setTouchEmulationEnabled)."""
        x, y = points[0]
        self.touch("touchStart", x, y)
        time.sleep(step_pause * 2)
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            for k in range(1, steps + 1):
                t = k / steps
                self.touch("touchMove", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
                time.sleep(step_pause)
        time.sleep(0.05)
        self.touch("touchEnd")

    def release(self, point):
        time.sleep(0.05)
        self.mouse("mouseReleased", point[0], point[1])

    def close(self):
        self.ws.close()


def _describe(arg):
    if "value" in arg:
        v = arg["value"]
        return v if isinstance(v, str) else json.dumps(v)
    return arg.get("description") or arg.get("unserializableValue") or arg.get("type", "?")
