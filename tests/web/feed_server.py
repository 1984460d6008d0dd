#!/usr/bin/env python3
"""Serves a folder on a free loopback port as the goods-list service, for the page on another port.

The page's fetch is a cross-origin request, which the browser hands over only with the server's leave
(Access-Control-Allow-Origin), on every answer, redirects too. Writes the port to PORT_FILE once it
listens. Besides the folder's files it answers a few paths that test a transport's limits:

    /cases/big       a body one byte over 16 MiB, its length declared
    /cases/endless   a body with no declared length that never ends (until the client hangs up)
    /cases/stall     no answer at all, until the client hangs up
    /cases/moved     a redirect to /icons/lion.png
    /cases/loop      a redirect to itself, for ever
    /cases/to-ftp    a redirect to an ftp:// address

    feed_server.py FOLDER PORT_FILE
"""
import functools
import http.server
import os
import sys

LIMIT = 16 << 20  # the transports' limit on an answer
CHUNK = b"\0" * (1 << 16)
REDIRECTS = {
    "/cases/moved": "/icons/lion.png",
    "/cases/loop": "/cases/loop",
    "/cases/to-ftp": "ftp://127.0.0.1:1/icons/lion.png",
}


class Feed(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def do_GET(self):  # noqa: N802 (the standard library's name)
        path = self.path.split("?")[0]
        try:
            if path in REDIRECTS:
                self.send_response(302)
                self.send_header("Location", REDIRECTS[path])
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif path == "/cases/big":
                self.send_response(200)
                self.send_header("Content-Type", "image/png")
                self.send_header("Content-Length", str(LIMIT + 1))
                self.end_headers()
                self.send_zeros(LIMIT + 1)
            elif path == "/cases/endless":
                self.send_response(200)
                self.send_header("Content-Type", "image/png")
                self.send_header("Connection", "close")
                self.end_headers()
                self.send_zeros(4 * LIMIT)  # "never": far past any limit, then the test would fail
            elif path == "/cases/stall":
                # Read nothing more, send nothing: the request ends when the client gives up.
                self.connection.settimeout(150)
                self.rfile.read(1)
                self.close_connection = True
            else:
                super().do_GET()
        except (ConnectionError, TimeoutError):
            self.close_connection = True  # the client hung up: that is what these cases want

    def send_zeros(self, count):
        while count > 0:
            part = CHUNK[:min(count, len(CHUNK))]
            self.wfile.write(part)
            count -= len(part)

    def log_message(self, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Feed, directory=sys.argv[1]))
    server.daemon_threads = True
    with open(sys.argv[2] + ".part", "w") as out:
        out.write(str(server.server_address[1]))
    os.replace(sys.argv[2] + ".part", sys.argv[2])
    server.serve_forever()


if __name__ == "__main__":
    main()
