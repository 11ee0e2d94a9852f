"""The loopback servers of io_check.py: server.py PORT FOLDER (PORT 0 picks a free
one and prints it). Answers the fetch cases by path and serves FOLDER otherwise."""
import http.server, socketserver, sys, time, os
class H(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *a): pass
    def cors(self): self.send_header("Access-Control-Allow-Origin", "*")
    def body(self, code, data, cors=True, ctype="text/plain"):
        self.send_response(code); self.send_header("Content-Type", ctype)
        if cors: self.cors()
        self.send_header("Content-Length", str(len(data))); self.end_headers(); self.wfile.write(data)
    def do_GET(self):
        p = self.path
        if p.startswith("/ok"): return self.body(200, b"hello")
        if p.startswith("/nocors"): return self.body(200, b"secret", cors=False)
        if p.startswith("/missing"): return self.body(404, b"not here")
        if p.startswith("/big"):
            if p.startswith("/bigchunked"):
                self.send_response(200); self.cors(); self.send_header("Transfer-Encoding", "chunked"); self.end_headers()
                try:
                    for i in range(40):
                        chunk = b"x" * 65536
                        self.wfile.write(b"%x\r\n" % len(chunk) + chunk + b"\r\n")
                    self.wfile.write(b"0\r\n\r\n")
                except Exception: pass
                return
            return self.body(200, b"y" * (2 << 20))
        if p.startswith("/slowbody"):
            self.send_response(200); self.cors(); self.send_header("Transfer-Encoding", "chunked"); self.end_headers()
            try:
                for i in range(10):
                    self.wfile.write(b"1\r\nz\r\n"); self.wfile.flush(); time.sleep(0.5)
                self.wfile.write(b"0\r\n\r\n")
            except Exception: pass
            return
        if p.startswith("/slow"): time.sleep(3); return self.body(200, b"late")
        if p.startswith("/redirect-ok"):
            self.send_response(302); self.cors(); self.send_header("Location", "/ok"); self.send_header("Content-Length", "0"); self.end_headers(); return
        if p.startswith("/redirect-data"):
            self.send_response(302); self.cors(); self.send_header("Location", "data:text/plain,hi"); self.send_header("Content-Length", "0"); self.end_headers(); return
        path = os.path.join(sys.argv[2], p.split("?")[0].lstrip("/"))
        if os.path.isfile(path):
            data = open(path, "rb").read()
            ct = "application/wasm" if path.endswith(".wasm") else "text/javascript" if path.endswith(".js") else "text/html"
            return self.body(200, data, ctype=ct)
        return self.body(404, b"no")
class S(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    def handle_error(self, request, address):
        pass  # the page aborts transfers on purpose (time-outs, size cap)
s = S(("127.0.0.1", int(sys.argv[1])), H)
print(s.server_address[1], flush=True)
s.serve_forever()
