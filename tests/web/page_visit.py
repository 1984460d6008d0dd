#!/usr/bin/env python3
"""A visit by hand, in headless Chromium driven through the DevTools protocol: no script, a window
that is not the design size, and the browser's own mouse and key events.

It checks what a player meets first: the main menu, the back key (Escape and the browser's back)
giving the exit dialog in the page, a tap on the big button at its place in the letterboxed canvas
reaching the entrance, the sound made only at that first touch (its music starting then, looping),
a console with no error or warning on the way, leaving through the dialog saying so on the page,
and a wrong page parameter refused on the page.

    page_visit.py --page build/web/apps/web
"""
import argparse
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

WIDTH, HEIGHT = 1000, 700  # the window; the page's own size is read from it
DESIGN = (1280, 768)
BIG_BUTTON = (690, 350)  # design points, origin bottom left
PARENTS_BUTTON = (1180, 700)
# Chromium's software GL says so when a frame is read back for the compositor: not the page's.
NOT_THE_PAGE = ("GL Driver Message",)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Browser:
    """Chromium over --remote-debugging-pipe (its fds 3 and 4), one page attached."""

    def __init__(self, profile):
        browser = os.environ.get("PANTRIO_CHROMIUM") or shutil.which("chromium")
        if not browser:
            sys.exit("page_visit.py: no chromium on PATH (set PANTRIO_CHROMIUM)")
        to_browser, self._out = os.pipe()
        self._in, from_browser = os.pipe()

        def fds():
            a, b = os.dup(to_browser), os.dup(from_browser)
            os.dup2(a, 3)
            os.dup2(b, 4)

        flags = ["--headless", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--no-first-run", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--remote-debugging-pipe", "--user-data-dir=" + profile,
                 "--window-size=%d,%d" % (WIDTH, HEIGHT)]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen([browser] + flags + ["about:blank"], preexec_fn=fds, close_fds=False,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self._next = 0
        self._answers = {}
        self.events = []
        self._changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        page = next(t for t in self.call("Target.getTargets")["targetInfos"] if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        for domain in ("Runtime", "Log", "Page"):
            self.page(domain + ".enable")

    def _read(self):
        pending = b""
        while True:
            chunk = os.read(self._in, 1 << 16)
            if not chunk:
                return
            pending += chunk
            *messages, pending = pending.split(b"\0")
            with self._changed:
                for message in map(json.loads, messages):
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self.events.append(message)
                self._changed.notify_all()

    def call(self, method, session=None, **params):
        self._next += 1
        ask = {"id": self._next, "method": method, "params": params}
        if session:
            ask["sessionId"] = session
        os.write(self._out, json.dumps(ask).encode() + b"\0")
        with self._changed:
            if not self._changed.wait_for(lambda: ask["id"] in self._answers, 30):
                sys.exit("page_visit.py: the browser did not answer " + method)
            answer = self._answers.pop(ask["id"])
        if "error" in answer:
            sys.exit("page_visit.py: %s: %s" % (method, answer["error"]))
        return answer["result"]

    def page(self, method, **params):
        return self.call(method, self.session, **params)

    def value(self, expression):
        answer = self.page("Runtime.evaluate", expression=expression, returnByValue=True)
        return answer["result"].get("value")

    def lines(self):
        """The console's and the browser log's lines, as (level, text)."""
        out = []
        for event in list(self.events):
            params = event["params"]
            if event["method"] == "Runtime.consoleAPICalled":
                out.append((params["type"], " ".join(str(a.get("value", a.get("description")))
                                                     for a in params["args"])))
            elif event["method"] == "Runtime.exceptionThrown":
                out.append(("error", params["exceptionDetails"].get("text", "an exception")))
            elif event["method"] == "Log.entryAdded":
                out.append((params["entry"]["level"], params["entry"]["text"]))
        return out

    def wait_for(self, what, test, seconds=20):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if test():
                return
            time.sleep(0.05)
        fail("waited in vain for " + what, self)

    def click(self, x, y):
        for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0)):
            self.page("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=buttons,
                      clickCount=1)

    def close(self):
        try:
            self.call("Browser.close")
            self.process.wait(15)
        except (subprocess.TimeoutExpired, SystemExit):
            self.process.kill()


def fail(why, browser):
    print("page_visit.py: " + why, file=sys.stderr)
    for level, text in browser.lines():
        print("  %s: %s" % (level, text[:300]), file=sys.stderr)
    browser.close()
    sys.exit(1)


def trace_has(browser, ev, **fields):
    for level, text in browser.lines():
        if text.startswith("{") and ('"ev":"%s"' % ev) in text:
            line = json.loads(text)
            if all(line.get(k) == v for k, v in fields.items()):
                return True
    return False


def visit(base, profile):
    browser = Browser(profile)
    browser.page("Page.navigate", url=base + "index.html?seed=1&clock=1700000000&trace=1")
    browser.wait_for("the main menu", lambda: trace_has(browser, "scene", layer="TQMainLayer"))
    time.sleep(1)  # the opening's card has gone and the menu takes touches
    width, height = browser.value("[innerWidth, innerHeight]")
    if (width, height) == DESIGN:
        fail("the window is the design size; the letterbox is not tried", browser)
    audio = "Module.pantrioAudio"
    if browser.value(audio + ".context !== null"):
        fail("the sound was made before any touch (browsers refuse it and warn)", browser)

    dialog = "getComputedStyle(document.getElementById('dialog')).display === 'flex'"
    for back in ("Escape", "the browser's back"):
        if back == "Escape":
            for kind in ("keyDown", "keyUp"):
                browser.page("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape",
                             windowsVirtualKeyCode=27)
        else:
            browser.value("history.back()")
        browser.wait_for("the exit dialog after " + back, lambda: browser.value(dialog))
        stay = browser.value("(() => { const r = document.getElementById('stay').getBoundingClientRect();"
                             " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        browser.click(*stay)
        browser.wait_for("the dialog to close on Stay", lambda: not browser.value(dialog))
    asked = sum(1 for _, text in browser.lines() if '"method":"sendMSG_ColoseAPPDialog"' in text)
    if asked != 2:
        fail("the game asked for the exit dialog %d times, not twice" % asked, browser)

    # The buttons where the letterboxed canvas shows them (the canvas is the whole window): the
    # parents' one by a finger, the big one by the mouse.
    scale = min(width / DESIGN[0], height / DESIGN[1])

    def on_page(design):
        return ((width - DESIGN[0] * scale) / 2 + design[0] * scale,
                (height - DESIGN[1] * scale) / 2 + (DESIGN[1] - design[1]) * scale)

    x, y = on_page(PARENTS_BUTTON)
    browser.page("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 1}])
    browser.page("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    browser.wait_for("the user centre after a touch on the parents' button at %.0f,%.0f" % (x, y),
                     lambda: trace_has(browser, "host", method="sendMSG_openUsercenter"), 10)
    x, y = on_page(BIG_BUTTON)
    browser.click(x, y)
    browser.wait_for("the entrance after a tap on the big button at %.0f,%.0f" % (x, y),
                     lambda: trace_has(browser, "scene", layer="TQStartLionLayer"), 10)
    browser.wait_for("the sound to run after the first touch",
                     lambda: browser.value(audio + ".context && %s.context.state === 'running'" % audio))
    browser.wait_for("the music to loop", lambda: browser.value("!!(%s.music && %s.music.loop)" % (audio, audio)))

    said = [(level, text) for level, text in browser.lines()
            if level in ("error", "warning", "assert") and not any(n in text for n in NOT_THE_PAGE)]
    if said:
        fail("the console is not clean in a plain visit: %s" % said, browser)

    browser.close()


def leave(base, profile):
    """Out through the dialog's Leave: the page says the game has closed, not a still last frame."""
    browser = Browser(profile)
    browser.page("Page.navigate", url=base + "index.html?seed=1&clock=1700000000&trace=1")
    browser.wait_for("the main menu", lambda: trace_has(browser, "scene", layer="TQMainLayer"))
    time.sleep(1)
    for kind in ("keyDown", "keyUp"):
        browser.page("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape", windowsVirtualKeyCode=27)
    browser.wait_for("the exit dialog", lambda: browser.value(
        "getComputedStyle(document.getElementById('dialog')).display === 'flex'"))
    browser.click(*browser.value("(() => { const r = document.getElementById('leave').getBoundingClientRect();"
                                 " return [r.x + r.width / 2, r.y + r.height / 2]; })()"))
    browser.wait_for("the page to say the game has closed", lambda: "has closed" in (
        browser.value("getComputedStyle(document.getElementById('card')).display === 'flex' && "
                      "document.getElementById('card').textContent") or ""))
    browser.close()


def refused(base, profile):
    browser = Browser(profile)
    browser.page("Page.navigate", url=base + "index.html?seed=twelve&clock=1700000000&trace=1")
    card = "document.getElementById('card')"
    browser.wait_for("the page to refuse seed=twelve",
                     lambda: "refused seed=twelve" in (browser.value(card + ".textContent") or ""))
    time.sleep(0.5)
    if not browser.value("getComputedStyle(%s).display === 'flex'" % card):
        fail("the refusal is not shown on the page", browser)
    if not any(level == "error" and "refused seed=twelve" in text for level, text in browser.lines()):
        fail("the refusal is not on the console", browser)
    if trace_has(browser, "scene"):
        fail("the game started with a refused seed", browser)
    browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=args.page))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    try:
        with tempfile.TemporaryDirectory() as profile:
            visit(base, profile)
        for run in (leave, refused):
            with tempfile.TemporaryDirectory() as profile:
                run(base, profile)
    finally:
        server.shutdown()
    print("page_visit.py: a visit by hand at %dx%d holds" % (WIDTH, HEIGHT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
