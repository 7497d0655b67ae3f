#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An RFC 3161 time-stamp server on loopback, for the signing test: it
answers each time-stamp query POSTed to it with `openssl ts -reply` under the
[tsa] section of CONFIG, and prints its address once it listens. Given
ANSWERS, it goes down after answering that many queries.

    timestamp_server.py CONFIG [ANSWERS]
"""
import http.server
import subprocess
import sys


class TimestampHandler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        if self.headers.get("Content-Type") != "application/timestamp-query":
            self.send_error(415, "not a time-stamp query")
            return
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        # openssl reads the query from its standard input and writes the
        # reply to its standard output.
        made = subprocess.run(
            ["openssl", "ts", "-reply", "-config", sys.argv[1], "-queryfile", "/dev/stdin"],
            input=query, capture_output=True)
        if made.returncode != 0:
            self.send_error(500, made.stderr.decode(errors="replace").strip())
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(made.stdout)))
        self.end_headers()
        self.wfile.write(made.stdout)

    def log_message(self, format, *args):
        pass


# Port 0: the system chooses a free one.
server = http.server.HTTPServer(("127.0.0.1", 0), TimestampHandler)
print(f"http://127.0.0.1:{server.server_port}/", flush=True)
if len(sys.argv) > 2:
    for _ in range(int(sys.argv[2])):
        server.handle_request()
    server.server_close()
else:
    server.serve_forever()
