#!/usr/bin/env python3
"""Serves a folder on a free loopback port as the goods-list service, for the page on another port.

The page's fetch is a cross-origin request, which the browser hands over only with the server's leave
(Access-Control-Allow-Origin). Writes the port to PORT_FILE once it listens.

    feed_server.py FOLDER PORT_FILE
"""
import functools
import http.server
import os
import sys


class Feed(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Feed, directory=sys.argv[1]))
    with open(sys.argv[2] + ".part", "w") as out:
        out.write(str(server.server_address[1]))
    os.replace(sys.argv[2] + ".part", sys.argv[2])
    server.serve_forever()


if __name__ == "__main__":
    main()
