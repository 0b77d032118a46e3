#!/usr/bin/env python3
"""A loopback stand-in for the analytics collector and the remote settings server.

Serves GET /config with the JSON in $CONFIG_BODY and takes POST /batch, appending each body as
one line to the file named by the second argument. Writes its port to the first argument.
"""
import http.server
import os
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        body = os.environ.get("CONFIG_BODY", "{}").encode()
        self.send_response(200 if self.path == "/config" else 404)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if self.path == "/batch":
            with lock, open(sys.argv[2], "ab") as out:
                out.write(body.replace(b"\n", b" ") + b"\n")
        self.send_response(200 if self.path == "/batch" else 404)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", "12")
        self.end_headers()
        self.wfile.write(b'{"status":1}')


lock = threading.Lock()
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.replace(sys.argv[1] + ".tmp", sys.argv[1])
server.serve_forever()
