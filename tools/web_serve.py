#!/usr/bin/env python3
"""Serves the web build's folder with the types browsers insist on (WebAssembly, manifest) and
without caching in the browser, so a new build is seen at once; the game's service worker keeps
the offline copy. Also used by the browser tests, which can switch the network off with --cut-file:
while that file exists every request fails, as with no network."""
import argparse
import functools
import http.server
import os


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".json": "application/json",
        ".ttf": "font/ttf",
        ".data": "application/octet-stream",
    }
    cut_file = None

    def do_GET(self):
        if self.cut_file and os.path.exists(self.cut_file):
            self.close_connection = True
            self.connection.shutdown(2)
            return
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--dir", required=True)
    p.add_argument("--cut-file")
    a = p.parse_args()
    Handler.cut_file = a.cut_file
    server = http.server.ThreadingHTTPServer((a.host, a.port), functools.partial(Handler, directory=a.dir))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
