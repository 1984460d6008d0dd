#!/usr/bin/env python3
"""Plays a simulator script in the page, in headless Chromium, and writes the page's trace.

Each --trace is one run, in order, in the same browser profile and from the same origin, so a later
run is a reload of the page: it finds what the earlier ones saved. --first-run-param adds a page
parameter to the first run only (on line first, then reloaded off line).

The page is served from its build folder on a loopback port; the script is served beside it as
"run.script" and the page feeds it into its own input path (?script=). Chromium's console lines are
read from its log (--enable-logging=stderr); the run ends when the page says the script is done.

    page_run.py --page build/web/apps/web --script s.script --seed 1 --clock 1700000000 \
        --trace first.jsonl [--trace reloaded.jsonl] [--first-run-param network=on]
"""
import argparse
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

CONSOLE = re.compile(r':INFO:CONSOLE[^\]]*\] "(.*)", source: ')
DONE = ("pantrio-web: script done", "pantrio-web: the game closed")


class Handler(http.server.SimpleHTTPRequestHandler):
    script = b""
    shots = None  # where screenshots go, when the run takes any

    def do_GET(self):  # noqa: N802 (the standard library's name)
        if self.path.split("?")[0] == "/run.script":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(self.script)))
            self.end_headers()
            self.wfile.write(self.script)
            return
        super().do_GET()

    def do_POST(self):  # noqa: N802
        # A screenshot of the page's canvas (a script's screenshot line), kept under its plain name.
        name = urllib.parse.unquote(self.path.split("?")[0][len("/screenshot/"):])
        if (not self.path.startswith("/screenshot/") or self.shots is None
                or not re.fullmatch(r"[A-Za-z0-9_-][A-Za-z0-9_.-]*\.png", name)):
            self.send_error(404)
            return
        length = int(self.headers.get("Content-Length", "0"))
        if length <= 0 or length > 64 << 20:
            self.send_error(413)
            return
        data = self.rfile.read(length)
        with open(os.path.join(self.shots, name), "wb") as out:
            out.write(data)
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


def chromium_command(profile, url, extra):
    browser = os.environ.get("PANTRIO_CHROMIUM") or shutil.which("chromium")
    if not browser:
        sys.exit("page_run.py: no chromium on PATH (set PANTRIO_CHROMIUM)")
    flags = ["--headless", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--user-data-dir=" + profile, "--enable-logging=stderr", "--v=0"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium will not start as root without it
    return [browser] + flags + extra + [url]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--seed", required=True)
    parser.add_argument("--clock", required=True)
    parser.add_argument("--trace", required=True, action="append")
    parser.add_argument("--timeout", type=float, default=240)
    parser.add_argument("--shots", help="folder for the script's screenshots (its file names)")
    parser.add_argument("--first-run-param", action="append", default=[],
                        help="NAME=VALUE, one more page parameter of the first run only (network=on)")
    args = parser.parse_args()

    with open(args.script, "rb") as f:
        Handler.script = f.read()
    Handler.shots = args.shots
    wanted = [line.split(None, 1)[1].strip() for line in Handler.script.decode().splitlines()
              if line.startswith("screenshot ")]
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=args.page))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    url = "http://127.0.0.1:%d/index.html?seed=%s&clock=%s&trace=1&canvas=1280x768&script=run.script" % (
        port, args.seed, args.clock)
    first = url
    for param in args.first_run_param:
        name, _, value = param.partition("=")
        first += "&" + urllib.parse.urlencode({name: value})

    with tempfile.TemporaryDirectory() as profile:
        try:
            for run, trace in enumerate(args.trace):
                play(chromium_command(profile, first if run == 0 else url, []), trace, args.timeout)
            if args.shots:
                # The pictures are sent as the page takes them; the last may still be on its way.
                deadline = time.time() + 20
                missing = wanted
                while missing and time.time() < deadline:
                    time.sleep(0.2)
                    missing = [n for n in wanted if not os.path.exists(os.path.join(args.shots, n))]
                if missing:
                    sys.exit("page_run.py: the page sent no screenshot " + ", ".join(missing))
        finally:
            server.shutdown()
    return 0


def play(command, trace, timeout):
    lines = []
    finished = None
    browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               errors="replace")
    timer = threading.Timer(timeout, browser.kill)
    timer.start()
    try:
        for raw in browser.stderr:
            match = CONSOLE.search(raw)
            if not match:
                continue
            text = match.group(1)
            if text.startswith("{"):
                lines.append(text)
            elif (text.startswith("pantrio-web:") and " host " not in text) or "Error" in text:
                print(text, file=sys.stderr)
            if text in DONE:
                finished = text
                break
    finally:
        timer.cancel()
        # Asked to end first, so that the browser writes its IndexedDB out before the next run.
        browser.terminate()
        try:
            browser.wait(timeout=15)
        except subprocess.TimeoutExpired:
            browser.kill()
            browser.wait()
    with open(trace, "w") as out:
        out.write("".join(line + "\n" for line in lines))
    if finished is None:
        sys.exit("page_run.py: the page did not finish the script within %g s" % timeout)


if __name__ == "__main__":
    sys.exit(main())
