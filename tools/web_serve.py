#!/usr/bin/env python3
"""Serves the web build's folder as a phone should get it: HTTP/1.1 with keep-alive, the
precompressed copy of a file (FILE.br, FILE.gz, written by tools/web.sh) when the browser takes
it, with Content-Encoding and Vary, the types browsers insist on (WebAssembly, manifest), and
revalidation instead of a stale copy (no-cache with an ETag: an unchanged file costs a 304), so a
new build is seen at once; the game's service worker keeps the offline copy.

Only regular files inside the folder are served: no listing, no dot files, and nothing reached
through a symbolic link. A connection idle, or a request not sent in full, for --timeout
seconds is closed.

    tools/web_serve.py --dir SITE [--host 127.0.0.1] [--port 8080] [--timeout 20] [--log]
--log prints a line for each request: the time, the path, the status, the body's bytes as sent
and their coding.
--port 0 takes a free port; the first line printed says which."""
import argparse
import hashlib
import http.server
import os
import socket
import socketserver
import stat
import sys
import threading
import time
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".webp": "image/webp",
    ".ttf": "font/ttf",
    ".woff2": "font/woff2",
    ".pack": "application/octet-stream",
    ".txt": "text/plain; charset=utf-8",
}
LOG_LOCK = threading.Lock()
# Preferred first; each is a file beside the original.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            k, _, v = p.strip().partition("=")
            if k == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "facepuzzle-serve"
    sys_version = ""
    root = "."
    log = False
    etags = {}  # (path, size, mtime) -> ETag

    def handle_one_request(self):
        # Waits for the next request as long as a connection may stay idle; once it has begun,
        # its line and headers must all arrive within the same time, however slowly they trickle.
        try:
            if not self.rfile.peek(1):
                self.close_connection = True
                return
        except OSError:  # the idle time ran out, or the peer went
            self.close_connection = True
            return
        self.cutter = threading.Timer(self.timeout, self.cut)
        self.cutter.daemon = True
        self.cutter.start()
        try:
            super().handle_one_request()
        finally:
            self.cutter.cancel()

    def cut(self):
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def parse_request(self):
        ok = super().parse_request()
        self.cutter.cancel()  # the request is in; sending the answer has the socket's own timeout
        return ok

    def find(self):
        """The regular file a request names, or None: every part of its path below the root must
        be an ordinary name and no part a symbolic link."""
        path = urllib.parse.urlsplit(self.path).path
        try:
            path = urllib.parse.unquote(path, errors="strict")
        except UnicodeDecodeError:
            return None
        if not path.startswith("/") or "\0" in path or "\\" in path:
            return None
        parts = [p for p in path.split("/") if p]
        if path.endswith("/") or not parts:
            parts.append("index.html")
        if any(p.startswith(".") for p in parts):
            return None
        at = self.root
        for p in parts:
            at = os.path.join(at, p)
            try:
                st = os.lstat(at)
            except OSError:
                return None
            if stat.S_ISLNK(st.st_mode):
                return None
        return at if stat.S_ISREG(st.st_mode) else None

    @staticmethod
    def fresh(path, packed):
        """Whether a compressed copy may stand for its file: a regular file, not older than it
        (a file changed after the copy was made is sent as it is)."""
        try:
            a, b = os.stat(path), os.lstat(packed)
        except OSError:
            return False
        return stat.S_ISREG(b.st_mode) and b.st_mtime_ns >= a.st_mtime_ns

    def etag(self, path, st):
        key = (path, st.st_size, st.st_mtime_ns)
        tag = self.etags.get(key)
        if tag is None:
            h = hashlib.sha256()
            with open(path, "rb") as f:
                for block in iter(lambda: f.read(1 << 16), b""):
                    h.update(block)
            tag = self.etags[key] = '"' + h.hexdigest()[:20] + '"'
        return tag

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def answer(self, body):
        path = self.find()
        if path is None:
            return self.plain(404, "not found")
        ext = os.path.splitext(path)[1].lower()
        kind = TYPES.get(ext, "application/octet-stream")
        send, coding = path, None
        taken = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in taken and self.fresh(path, path + suffix):
                send, coding = path + suffix, name
                break
        try:
            st = os.stat(send)
            tag = self.etag(send, st)
            f = open(send, "rb")
        except OSError:
            return self.plain(404, "not found")
        with f:
            match = self.headers.get("If-None-Match")
            if match and tag in [m.strip() for m in match.split(",")]:
                self.send_response(304)
                self.common(tag, coding, kind)
                self.end_headers()
                self.sent(304, 0, coding)
                return
            self.send_response(200)
            self.common(tag, coding, kind)
            self.send_header("Content-Length", str(st.st_size))
            self.end_headers()
            if body:
                while True:
                    block = f.read(1 << 16)
                    if not block:
                        break
                    self.wfile.write(block)
            self.sent(200, st.st_size if body else 0, coding)

    def common(self, tag, coding, kind):
        self.send_header("Content-Type", kind)
        self.send_header("ETag", tag)
        # Every file is asked about again (cheap: a 304) so a new build is seen at once; the
        # offline copy is the service worker's.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        if coding:
            self.send_header("Content-Encoding", coding)

    def sent(self, code, size, coding):
        # One line a request: the seconds since 1970, the path, the status, the body's bytes as
        # sent and their coding (the tests and the benchmark read these).
        if self.log:
            line = f"{time.time():.3f} {self.path} {code} {size} {coding or '-'}\n"
            with LOG_LOCK:
                sys.stdout.write(line)
                sys.stdout.flush()

    def version_string(self):
        return self.server_version

    def plain(self, code, text):
        self.sent(code, 0, None)
        data = (text + "\n").encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def send_error(self, code, message=None, explain=None):
        # Malformed requests: a short answer, and the connection goes.
        self.close_connection = True
        try:
            self.plain(code, message or "bad request")
        except OSError:
            pass

    def log_message(self, format, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A connection cut off or gone away is no news; anything else is.
        if not isinstance(sys.exc_info()[1], OSError):
            super().handle_error(request, client_address)


def main():
    p = argparse.ArgumentParser(description="Serves the web build's folder.")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--dir", required=True)
    p.add_argument("--timeout", type=float, default=20, help="seconds a connection may stay idle or half-sent")
    p.add_argument("--log", action="store_true", help="print a line for each request: time, path, status, bytes, coding")
    a = p.parse_args()
    Handler.root = os.path.realpath(a.dir)
    Handler.timeout = a.timeout  # applies to every read: an idle connection and a slow request alike
    Handler.log = a.log
    server = Server((a.host, a.port), Handler)
    print(f"serving http://{a.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
