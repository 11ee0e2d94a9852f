"""Starts the development server on a free port and reads the address it prints."""

import os
import re
import subprocess
import threading
import time


class DevServer:
    def __init__(self, binary, web=None, root=None, extra=(), log_path=None):
        self.binary, self.web, self.root, self.extra, self.log_path = binary, web, root, list(extra), log_path
        self.proc = None
        self.base = None
        self.output = []

    def start(self, timeout=30):
        args = [self.binary, "--port", "0"]
        if self.web:
            args += ["--web", self.web]
        if self.root:
            args += ["--root", self.root]
        args += self.extra
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        found = threading.Event()

        def read():
            for line in self.proc.stdout:
                self.output.append(line.rstrip("\n"))
                m = re.search(r" at (http://127\.0\.0\.1:\d+)", line)
                if m and not self.base:
                    self.base = m.group(1)
                    found.set()
            found.set()

        threading.Thread(target=read, daemon=True).start()
        if not found.wait(timeout) or not self.base:
            self.stop()
            raise RuntimeError("the development server printed no address:\n" + "\n".join(self.output))
        return self

    def url(self, path="/"):
        return self.base + path

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.log_path and self.output:
            with open(self.log_path, "a") as f:
                f.write("\n".join(self.output) + "\n")
