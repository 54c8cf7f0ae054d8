#!/usr/bin/env python3
"""Serves the browser build (build-web/site) over HTTP, gzip-compressed where the browser accepts it.

  python3 web/tests/serve.py --root build-web/site [--port 8080] [--host 127.0.0.1] [--isolated]

Binds 127.0.0.1 unless --host says otherwise (0.0.0.0 lets a phone on the same network in; only do that
on a network you trust). The tests import it to run the same server, with a recorder for the analytics
endpoints (POSTs under /collect/ are answered 200 and kept in order).

The site's files are compressed once when the server starts, as a host serves them ready compressed:
a page load then measures the page, not the server's compressor. --isolated sends the headers that
make the page cross-origin isolated, which gives its clock (performance.now) a fine resolution
(Chromium coarsens it to 0.1 ms otherwise); the benchmarks use it.
"""

import argparse
import collections
import gzip
import http.server
import json
import os
import socketserver
import sys
import threading
import time
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
    ".png": "image/png", ".svg": "image/svg+xml", ".ico": "image/x-icon",
}
COMPRESSED = {".html", ".js", ".css", ".wasm", ".data", ".json", ".svg"}


class Recorder:
    """The analytics endpoints' stand-in: every POST under /collect/, in arrival order, answered as the
    services answer: Amplitude's {"code": 200, "events_ingested": N}, the attribution service's
    {"status": "OK"}; or refused as the test asks."""

    def __init__(self):
        self.lock = threading.Lock()
        self.requests = []
        self.refuse = 0  # answer this many of the next requests with 503
        self.retry_after = None  # sent with those 503s when set (seconds)
        self.scripted = []  # (path prefix, status, answer): the next request under that prefix gets it, once

    def take(self, path, content_type, body):
        """(status, answer object, headers) for one request."""
        with self.lock:
            entry = {"path": path, "type": content_type, "body": body, "refused": False, "status": 200, "time": time.monotonic()}
            self.requests.append(entry)
            if self.refuse > 0:
                self.refuse -= 1
                entry.update(refused=True, status=503)
                headers = {"Retry-After": str(self.retry_after)} if self.retry_after is not None else {}
                return 503, {"code": 503, "error": "Service unavailable"}, headers
            for index, (prefix, status, answer) in enumerate(self.scripted):
                if path.startswith(prefix):
                    del self.scripted[index]
                    entry.update(refused=True, status=status)
                    return status, answer, {}
            if content_type.startswith("application/json"):
                try:
                    events = len(json.loads(body).get("events", []))
                except (ValueError, AttributeError):
                    events = 0
                return 200, {"code": 200, "events_ingested": events, "payload_size_bytes": len(body), "server_upload_time": 1}, {}
            return 200, {"status": "OK"}, {}

    def accepted(self):
        with self.lock:
            return [r for r in self.requests if not r["refused"]]


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, root, recorder=None, isolated=False):
        self.root = os.path.realpath(root)
        self.recorder = recorder
        self.isolated = isolated
        self.types = dict(TYPES)  # what each kind of file is served as (a test may serve one wrongly)
        self.requests = collections.Counter()  # GETs per path, for the tests
        self.cache = {}
        self.bytes_sent = 0
        for folder, _, names in os.walk(self.root):
            for name in names:
                path = os.path.join(folder, name)
                if os.path.splitext(name)[1] in COMPRESSED:
                    self.compressed(path)
        super().__init__(address, Handler)

    def compressed(self, path):
        """The file's gzip bytes, made once per version of the file."""
        key = (path, os.path.getmtime(path))
        if key not in self.cache:
            with open(path, "rb") as f:
                self.cache[key] = gzip.compress(f.read(), 9)
        return self.cache[key]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def file_for(self, url_path):
        # Only files inside the root: the path is normalised and checked, never joined blindly.
        relative = urllib.parse.unquote(url_path.split("?", 1)[0]).lstrip("/") or "index.html"
        path = os.path.realpath(os.path.join(self.server.root, relative))
        if os.path.commonpath([path, self.server.root]) != self.server.root or not os.path.isfile(path):
            return None
        return path

    def send_bytes(self, status, body, content_type, encoding=None, headers=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        if self.server.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
            self.server.bytes_sent += len(body)

    def do_GET(self):
        self.server.requests[self.path.split("?", 1)[0]] += 1
        path = self.file_for(self.path)
        if path is None:
            self.send_bytes(404, b"not found\n", "text/plain")
            return
        extension = os.path.splitext(path)[1]
        encoding = None
        if extension in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            body = self.server.compressed(path)
            encoding = "gzip"
        else:
            with open(path, "rb") as f:
                body = f.read()
        self.send_bytes(200, body, self.server.types.get(extension, "application/octet-stream"), encoding)

    do_HEAD = do_GET

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace")
        if self.server.recorder is None or not self.path.startswith("/collect/"):
            self.send_bytes(404, b"not found\n", "text/plain")
            return
        status, answer, headers = self.server.recorder.take(self.path, self.headers.get("Content-Type", ""), body)
        self.send_bytes(status, json.dumps(answer).encode(), "application/json", headers=headers)


def start(root, host="127.0.0.1", port=0, recorder=None, isolated=False):
    """Starts a server in a thread; returns it (server.server_address[1] is the port)."""
    server = Server((host, port), root, recorder, isolated)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build.")
    parser.add_argument("--root", required=True, help="the site folder (build-web/site)")
    parser.add_argument("--host", default="127.0.0.1", help="address to bind (default 127.0.0.1: this machine only)")
    parser.add_argument("--isolated", action="store_true", help="make the page cross-origin isolated (a fine clock)")
    parser.add_argument("port", nargs="?", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        print(f"serve: {args.root} holds no build (run tools/web build)", file=sys.stderr)
        return 2
    server = Server((args.host, args.port), args.root, isolated=args.isolated)
    print(f"serving {args.root} on http://{args.host}:{server.server_address[1]}/ (Ctrl-C stops)", file=sys.stderr)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
