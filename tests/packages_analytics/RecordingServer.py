#!/usr/bin/env python3
"""A local HTTP server for the uploader's tests: records every request and answers with the status
written in <folder>/status (200 when the file is missing). Listens on 127.0.0.1 only, on a free
port that it writes to <folder>/port once it is ready.

Usage: RecordingServer.py FOLDER
Each request becomes a line of <folder>/requests.jsonl: method, path, the headers that matter, the
body as text and the status answered."""

import http.server
import json
import os
import sys

folder = sys.argv[1]


class Recorder(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", errors="replace")
        try:
            with open(os.path.join(folder, "status"), encoding="utf-8") as f:
                status = int(f.read().strip() or "200")
        except OSError:
            status = 200
        record = {
            "method": self.command,
            "path": self.path,
            "authorization": self.headers.get("Authorization", ""),
            "content_type": self.headers.get("Content-Type", ""),
            "body": body,
            "status": status,
        }
        with open(os.path.join(folder, "requests.jsonl"), "a", encoding="utf-8") as f:
            f.write(json.dumps(record) + "\n")
        reply = b'{"code":%d}' % status
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Recorder)
with open(os.path.join(folder, "port.tmp"), "w", encoding="utf-8") as f:
    f.write(str(server.server_address[1]))
os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
