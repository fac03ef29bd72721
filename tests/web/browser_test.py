#!/usr/bin/env python3
"""The web build in a real browser: build/web served on 127.0.0.1, Chromium headless driven over
its DevTools protocol. The menu is the first frame and looks like the menu; the keyboard works; a
tap on Play counts as soon as Play shows; a level of the first level type is played to its win
with touch swipes, without the browser's copies of touches as mouse events; a hidden tab pauses
the game and its sound; the save survives a tab closed as the level ends, and a reload; the page
starts from its service worker's copy at once with the server stalled, and plays with the server
gone; a failed download says what failed and its retry works; a phone of device scale 3 gets a
canvas of two device pixels per CSS pixel, and a hint when held sideways; the keyboard alone walks
the menu, a screen and a level (the canvas keeps the page's focus, nothing scrolls, the browser's
own keys stay the browser's); a pad of the Gamepad API reaches the game; nothing but the page's
own files is asked for; and the autopilot gives the same report lines as the desktop build.

    tests/web/browser_test.py BUILD_WEB_DIR NATIVE_TWINLANE [SCREENSHOT_DIR]
    tests/web/browser_test.py --close-tab-runs N BUILD_WEB_DIR NATIVE_TWINLANE

Prints one line a check, the figures measured, and "N passed, M failed" last. With
--close-tab-runs it measures instead: N tabs closed 0, 5, 20 and 100 ms after the first level is
won, each then opened again to see whether the win was kept."""

import base64
import shutil
import gzip
import http.server
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402

WIDTH, HEIGHT = 540, 960
# The keys the tests press: DOM key, DOM code, key code, the text a press types.
KEYS = {
    "Tab": ("Tab", "Tab", 9, None), "Enter": ("Enter", "Enter", 13, "\r"), "Space": (" ", "Space", 32, " "),
    "Escape": ("Escape", "Escape", 27, None), "Left": ("ArrowLeft", "ArrowLeft", 37, None),
    "Right": ("ArrowRight", "ArrowRight", 39, None), "Up": ("ArrowUp", "ArrowUp", 38, None),
    "Down": ("ArrowDown", "ArrowDown", 40, None), "F5": ("F5", "F5", 116, None), "F11": ("F11", "F11", 122, None),
    "R": ("r", "KeyR", 82, "r"), "L": ("l", "KeyL", 76, "l"), "W": ("w", "KeyW", 87, "w"),
    "Shift": ("Shift", "ShiftLeft", 16, None), "Control": ("Control", "ControlLeft", 17, None),
}
MODIFIERS = {"Shift": 8, "Control": 2}
# A pad as the browser's Gamepad API shows one with the standard mapping; testPad.hold(button,
# down) moves a button as a player would (a new timestamp with each change, as a browser gives).
FAKE_PAD = r"""(function () {
  var pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
              timestamp: 1, axes: [0, 0, 0, 0], buttons: [] };
  for (var i = 0; i < 17; i++) pad.buttons.push({ pressed: false, touched: false, value: 0 });
  pad.hold = function (button, down) {
    pad.buttons[button].pressed = pad.buttons[button].touched = down;
    pad.buttons[button].value = down ? 1 : 0;
    pad.timestamp++;
  };
  window.testPad = pad;
  Object.defineProperty(Navigator.prototype, "getGamepads",
                        { configurable: true, value: function () { return [pad, null, null, null]; } });
})();"""
PAD_BUTTONS = {"A": 0, "B": 1, "up": 12, "down": 13}
REFERENCE_W, REFERENCE_H = 1080, 1920
# Autopilot runs compared with the desktop build (a fresh save: the first level type, its learning
# levels and normal ones after them), as (type, levels, seed).
AUTOPILOT_RUNS = [(1, 3, 5), (1, 5, 11)]


class Server:
    """build/web on 127.0.0.1 at a free port; remembers every path asked for. While `stalled` is
    set it takes every connection and answers none (a network that hangs); a file named in
    `failing` is answered with `failing[name]`: "503" (an error status) or "cut" (the
    connection drops half-way through the file)."""

    def __init__(self, root):
        self.root = root  # may change between requests (a new build on the server)
        self.paths = []
        self.stalled = False
        self.failing = {}
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                try:
                    self.answer()
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the browser gave up on it (a cut file, a reload): nothing to say

            def answer(self):
                server.paths.append(self.path)
                while server.stalled:
                    time.sleep(0.05)
                name = self.path.split("?")[0].lstrip("/")
                how = server.failing.get(name)
                if how == "503":
                    self.send_error(503, "Service Unavailable")
                elif how == "cut":
                    with open(os.path.join(server.root, name), "rb") as f:
                        data = f.read()
                    self.send_response(200)
                    self.send_header("Content-Length", str(len(data)))
                    self.end_headers()
                    self.wfile.write(data[:len(data) // 2])
                    self.wfile.flush()
                    self.close_connection = True
                else:
                    super().do_GET()

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), lambda *a, **k: Handler(*a, directory=server.root, **k))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query=""):
        return "http://127.0.0.1:%d/index.html%s" % (self.port, query)

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Game:
    """The page and its test hooks."""

    def __init__(self, page):
        self.page = page

    def open(self, url, timeout=60):
        self.page.send("Page.navigate", {"url": url})
        self.page.wait_for("window.Module && (Module.twinlaneFirstFrameMs || Module.twinlaneReportText)",
                           timeout=timeout)

    def arm_close(self, delay_ms):
        """window.levelEnded: a promise that settles `delay_ms` after the game asks for the write of
        a won level (at once for 0, in the same task as the write)."""
        self.page.evaluate("""window.levelEnded = new Promise(function (done) {
            Module.twinlaneWriteAsked = function () {
              Promise.resolve().then(function () {
                var won = UTF8ToString(Module._twinlane_web_query(allocateUTF8("get GameplayManager.levelComplete")));
                if (won !== "true" || !Module.twinlaneWriteAsked) return;
                Module.twinlaneWriteAsked = null;
                if (%d <= 0) done(true); else setTimeout(function () { done(true); }, %d);
              });
            };
          }); true""" % (delay_ms, delay_ms))

    def ask(self, line):
        reply = self.page.evaluate(
            "UTF8ToString(Module._twinlane_web_query(allocateUTF8(%s)))" % json.dumps(line))
        if reply.startswith("error: "):
            raise AssertionError("%s -> %s" % (line, reply))
        return reply

    def get(self, what):
        return self.ask("get " + what)

    def true(self, what):
        return self.get(what) == "true"

    def wait(self, what, timeout=20):
        deadline = time.monotonic() + timeout
        while not self.true(what):
            if time.monotonic() > deadline:
                raise AssertionError("waited %d s for %s" % (timeout, what))
            time.sleep(0.05)

    def where(self, name):
        reply = self.page.evaluate(
            "UTF8ToString(Module._twinlane_web_where(allocateUTF8(%s)))" % json.dumps(name))
        if reply.startswith("error: "):
            raise AssertionError(reply)
        x, y = reply.split()
        return float(x), float(y)

    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.page.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def mouse(self, kind, x, y):
        self.page.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def tap(self, name):
        x, y = self.where(name)
        self.touch("touchStart", x, y)
        self.frames(2)
        self.touch("touchEnd")
        self.frames(2)

    def swipe(self, direction, distance=70):
        """A finger swipe from the middle of the canvas, over a few animation frames."""
        dx, dy = {"left": (-1, 0), "right": (1, 0), "up": (0, -1), "down": (0, 1)}[direction]
        x, y = WIDTH / 2, HEIGHT * 0.6
        self.touch("touchStart", x, y)
        self.frames(1)
        for i in range(1, 4):
            self.touch("touchMove", x + dx * distance * i / 3, y + dy * distance * i / 3)
            self.frames(1)
        self.touch("touchEnd")
        self.frames(1)

    def key(self, name, modifiers=(), frames=2):
        """A press of the key NAME (see KEYS) as the browser sends it from a keyboard: the modifier
        keys go down first, then the key's down and up, `frames` animation frames apart (none for
        a key the browser may answer by leaving the page)."""
        bits = 0
        for held in modifiers:
            bits |= MODIFIERS[held]
            self._key_event("rawKeyDown", held, bits)
        self._key_event("keyDown", name, bits)
        self.frames(frames)
        self._key_event("keyUp", name, bits)
        for held in reversed(modifiers):
            bits &= ~MODIFIERS[held]
            self._key_event("keyUp", held, bits)
        self.frames(frames)

    def _key_event(self, kind, name, modifiers):
        key, code, keycode, text = KEYS[name]
        # A down that types nothing (Tab, an arrow, a key with Ctrl) is a raw one: no keypress.
        if kind == "keyDown" and (not text or modifiers & MODIFIERS["Control"]):
            kind = "rawKeyDown"
        event = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": keycode,
                 "nativeVirtualKeyCode": keycode, "modifiers": modifiers}
        if kind == "keyDown":
            event["text"] = event["unmodifiedText"] = text
        self.page.send("Input.dispatchKeyEvent", event)

    def frames(self, n):
        """Waits for n animation frames of the page."""
        if n <= 0:
            return
        self.page.evaluate("new Promise(function (done) { var left = %d; (function step() {"
                           " if (left-- <= 0) done(true); else requestAnimationFrame(step); })(); })" % n)

    def screenshot(self):
        data = base64.b64decode(self.page.send("Page.captureScreenshot", {"format": "png"})["data"])
        return png.read(data), data


def letterbox(width, height):
    """The reference screen in the viewport, as the game fits it: x, y, scale."""
    scale = min(width / REFERENCE_W, height / REFERENCE_H)
    return (width - REFERENCE_W * scale) / 2, (height - REFERENCE_H * scale) / 2, scale


def bluish(r, g, b):
    return b > r + 40 and b > g


def dark(r, g, b):
    return r < 40 and g < 40 and b < 40


class Checks:
    def __init__(self, web_dir, native, shots):
        self.web_dir = web_dir
        self.native = native
        self.shots = shots
        self.passed = self.failed = 0
        self.figures = []

    def run(self, name, fn):
        started = time.monotonic()
        try:
            fn()
        except Exception as e:  # one failing check is reported and the rest go on
            self.failed += 1
            print("FAIL %s (%.1f s): %s" % (name, time.monotonic() - started, e))
            if not isinstance(e, AssertionError):
                traceback.print_exc()
            return False
        self.passed += 1
        print("ok   %s (%.1f s)" % (name, time.monotonic() - started))
        return True

    def figure(self, text):
        self.figures.append(text)
        print("     " + text)


PHONE = (390, 844, 3)  # CSS pixels and device scale of a common phone
MAX_PIXEL_RATIO = 2


def traffic(game):
    return [(int(t), float(y)) for t, y in re.findall(r"(\d)@(-?[\d.e+-]+)", game.ask("traffic"))]


def start_first_level(game):
    game.tap("PressPlay")
    deadline = time.monotonic() + 20
    while not (game.true("GameplayManager.isPlaying") and traffic(game)):
        assert time.monotonic() < deadline, "no level with traffic in play 20 s after Play"
        game.frames(5)


def play_first_level(game, stop=None):
    """Plays the first learning level to its win with touch swipes: licenses come down in pairs of
    lanes and the cars must drive through them, so each swipe is chosen from the nearest set ahead
    (set 5 takes lane pair 2, set 6 pair 1). The tutorial hand waits for the first swipe. Returns
    the lane pairs the swipes reached; ends early (None) once `stop` is set."""
    deadline = time.monotonic() + 90
    moves = []
    while not game.true("GameplayManager.levelComplete"):
        if stop is not None and stop.is_set():
            return None
        assert time.monotonic() < deadline, "the level did not end within 90 s"
        assert not game.true("GameplayManager.levelFailed"), "the level failed"
        # Only sets still in front of the cars: once the last one has passed them the level is
        # ending and takes no more swipes.
        cars = float(game.get("Left Car.y"))
        ahead = [t for t, y in traffic(game) if y > cars + 1]
        pair = game.get("CarManager.carLaneType")
        if ahead:
            wanted = {5: "2", 6: "1"}.get(ahead[0])
            if wanted and pair != wanted:
                game.swipe("left" if wanted == "2" else "right")
                game.frames(20)
                now = game.get("CarManager.carLaneType")
                assert now == wanted, "a swipe towards pair %s left the cars in pair %s" % (wanted, now)
                moves.append(now)
        game.frames(5)
    return moves


def wait_page(page, expression, timeout=60):
    """wait_for across navigations: a question asked while a page goes is answered with an error."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = page.evaluate(expression)
            if value:
                return value
        except cdp.BrowserError as e:
            if "navigated or closed" not in str(e) and "context" not in str(e):
                raise
        if time.monotonic() > deadline:
            raise AssertionError("waited %d s for %s" % (timeout, expression))
        time.sleep(0.05)


def reload(page):
    page.evaluate("window.twinlaneOldPage = true")
    page.send("Page.reload")
    wait_page(page, "!window.twinlaneOldPage && window.Module && !!Module.twinlaneFirstFrameMs")


def new_tab(browser, width=WIDTH, height=HEIGHT, scale=1):
    page = cdp.Page(browser)
    page.send("Network.enable")
    page.send("Emulation.setDeviceMetricsOverride",
              {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})
    page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return page


def close_as_the_level_ends(browser, game, delay_ms):
    """Plays the first level and closes its tab `delay_ms` after the write of the win was asked
    for, as a player closing the tab would (the page's unload handlers run). Returns once closed."""
    game.arm_close(delay_ms)
    closed = threading.Event()
    failure = []

    def closer():
        try:
            game.page.evaluate("window.levelEnded", timeout=120)
            browser.send("Target.closeTarget", {"targetId": game.page.target})
        except Exception as e:  # reported by the caller
            failure.append(e)
        closed.set()

    thread = threading.Thread(target=closer, daemon=True)
    thread.start()
    try:
        play_first_level(game, stop=closed)
    except (AssertionError, cdp.BrowserError):
        if not closed.wait(5):
            raise
    thread.join(130)
    if failure:
        raise AssertionError("the tab was not closed: %s" % failure[0])


def kept_win(browser, server):
    """Opens the page in a new tab: whether the first level's win is in the save."""
    game = Game(new_tab(browser))
    game.open(server.url())
    game.wait("MenuPanel.activeInHierarchy")
    kept = game.ask("prefs get TWO_SAME_LANE_") == "2"
    return game, kept


def measure_close_tab(web_dir, chromium, runs):
    """Tabs closed 0, 5, 20 and 100 ms after a level ends, `runs` times each: how many kept the win.
    One browser a delay, side by side."""
    server = Server(web_dir)
    results = {}

    def one_delay(delay):
        kept = 0
        for _ in range(runs):
            browser = cdp.Browser(chromium, WIDTH, HEIGHT)  # a fresh profile: an empty save
            try:
                game = Game(new_tab(browser))
                game.open(server.url())
                game.wait("MenuPanel.activeInHierarchy")
                game.wait("ActionManager.transitionCompleted")  # an older page's cover takes taps till then
                start_first_level(game)
                close_as_the_level_ends(browser, game, delay)
                _, won = kept_win(browser, server)
                kept += 1 if won else 0
                print("  closed %d ms after the win: %s" % (delay, "kept" if won else "LOST"), flush=True)
            finally:
                browser.close()
        results[delay] = kept

    threads = [threading.Thread(target=one_delay, args=(d,)) for d in (0, 5, 20, 100)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    server.stop()
    for delay in (0, 5, 20, 100):
        print("tab closed %3d ms after the level ends: the win kept %s of %d times"
              % (delay, results.get(delay, "?"), runs))
    return 0 if all(results.get(d) == runs for d in (0, 5, 20, 100)) else 1


def main():
    args = sys.argv[1:]
    runs = None
    if len(args) >= 2 and args[0] == "--close-tab-runs":
        runs = int(args[1])
        args = args[2:]
    if len(args) < 2:
        print(__doc__)
        return 2
    web_dir, native = args[0], args[1]
    shots = args[2] if len(args) > 2 else tempfile.mkdtemp(prefix="twinlane-web-")
    os.makedirs(shots, exist_ok=True)
    chromium = cdp.find_chromium()
    if chromium is None:
        print("web test: no chromium found (scripts/install-deps --web installs it); skipping")
        return 0
    if not os.path.exists(os.path.join(web_dir, "twinlane.wasm")):
        print("FAIL the page is not built: %s/twinlane.wasm is missing (make web)" % web_dir)
        print("0 passed, 1 failed")
        return 1
    if runs is not None:
        return measure_close_tab(web_dir, chromium, runs)

    checks = Checks(web_dir, native, shots)

    def download_is_small():
        sizes = {}
        for name in ("twinlane.wasm", "twinlane.js", "twinlane.data", "index.html"):
            with open(os.path.join(web_dir, name), "rb") as f:
                sizes[name] = len(gzip.compress(f.read(), 9))
        download = sizes["twinlane.wasm"] + sizes["twinlane.js"] + sizes["twinlane.data"] + sizes["index.html"]
        checks.figure("download, gzipped: wasm %d kB + js %d kB + data %d kB + page %d kB = %.2f MB"
                      % (sizes["twinlane.wasm"] // 1000, sizes["twinlane.js"] // 1000,
                         sizes["twinlane.data"] // 1000, sizes["index.html"] // 1000, download / 1e6))
        assert download < 2e6, "the download is %.2f MB gzipped, over 2 MB" % (download / 1e6)

    checks.run("the download stays under 2 MB gzipped", download_is_small)

    server = Server(web_dir)
    browser = cdp.Browser(chromium, WIDTH, HEIGHT)
    try:
        page = new_tab(browser)
        game = Game(page)
        state = {}

        def menu_is_the_first_frame():
            game.open(server.url())
            state["first_frame"] = page.evaluate("Module.twinlaneFirstFrameMs")
            # The first frame the player sees is the menu, not the cover it used to fade in from.
            assert game.true("MenuPanel.activeInHierarchy"), "the first frame is not the menu"
            alpha = float(game.get("transitionImage.alpha"))
            assert alpha == 0, "the first frame is under a cover of alpha %g" % alpha
            assert page.evaluate("document.getElementById('status').hidden"), "the loading screen stays up"
            checks.figure("first frame (the menu) on the screen: %.0f ms after the page started" % state["first_frame"])

        def menu_looks_like_the_menu():
            game.frames(90)  # the menu's fade-in
            picture, data = game.screenshot()
            with open(os.path.join(shots, "menu.png"), "wb") as f:
                f.write(data)
            assert picture.colours() > 300, "the menu shows only %d colours" % picture.colours()
            x0, y0, s = letterbox(picture.width, picture.height)

            def box(rx0, ry0, rx1, ry1):
                return x0 + rx0 * s, y0 + ry0 * s, x0 + rx1 * s, y0 + ry1 * s

            # The first card (blue) fills the middle of the screen, around its road picture, as in
            # the desktop's screenshot check; the bars beside the portrait picture are black.
            for rx in (260, 730):
                share = picture.share(*box(rx, 700, rx + 90, 1300), bluish)
                assert share > 0.6, "the card is blue over only %.0f %% at x %d" % (share * 100, rx)
            if x0 >= 4:
                assert picture.share(0, 0, x0 - 1, picture.height, dark, 2) > 0.95, "the side bars are not black"

        def keyboard_opens_and_closes_the_quit_panel():
            game.key("Escape")
            game.wait("QuitPanel.activeInHierarchy", timeout=5)
            game.frames(30)  # the panel's own animation
            game.tap("OnCancelQuiting")
            deadline = time.monotonic() + 5
            while game.true("QuitPanel.activeInHierarchy"):
                assert time.monotonic() < deadline, "a touch on Cancel does not close the question"
                game.frames(5)

        def a_touch_on_play_starts_the_level():
            page.evaluate("window.mouseEvents = 0; ['mousedown', 'mouseup', 'click'].forEach(function (t) {"
                          " document.addEventListener(t, function () { window.mouseEvents++; }, true); })")
            start_first_level(game)
            page.evaluate("Module._twinlane_web_frame_times()")  # the frame times of play from here

        def hidden_tab_pauses_the_game_and_its_sound():
            sound = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
            page.wait_for("(%s) === 'running'" % sound, timeout=10)
            page.evaluate("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                          "document.dispatchEvent(new Event('visibilitychange'))")
            game.frames(3)  # the one frame that tells the game
            before = game.get("TimeManager.gameTime")
            page.wait_for("(%s) === 'suspended'" % sound, timeout=5)
            game.frames(30)
            assert game.get("TimeManager.gameTime") == before, "the game clock ran on in a hidden tab"
            assert page.evaluate(sound) == "suspended", "the sound came back in the hidden tab"
            picture, data = game.screenshot()
            with open(os.path.join(shots, "paused.png"), "wb") as f:
                f.write(data)
            assert game.true("PausePanel.activeInHierarchy"), "no \"Paused\" card over the game"
            # The card is light over the middle of the road.
            x0, y0, s = letterbox(picture.width, picture.height)
            light = picture.share(x0 + 200 * s, y0 + 900 * s, x0 + 880 * s, y0 + 1100 * s,
                                  lambda r, g, b: r > 200 and g > 200 and b > 200)
            assert light > 0.5, "the picture shows no \"Paused\" card (%.0f %% light)" % (light * 100)
            page.evaluate("delete document.hidden; document.dispatchEvent(new Event('visibilitychange'))")
            page.wait_for("(%s) === 'running'" % sound, timeout=5)
            # Back on the tab, a touch on Resume goes on with the game (and moves no car).
            pair = game.get("CarManager.carLaneType")
            game.tap("ResumeButton")
            game.frames(30)
            assert game.get("TimeManager.gameTime") != before, "the touch did not end the pause"
            assert game.get("CarManager.carLaneType") == pair, "the touch that ended the pause moved the cars"

        def win_survives_a_tab_closed_as_the_level_ends():
            # The first swipes are checked here; the tab is closed in the same task as the win's
            # write, before anything else of the page runs.
            game.arm_close(0)
            closed = threading.Event()

            def closer():
                page.evaluate("window.levelEnded", timeout=120)
                checks.figure("frame time in play (logic + drawing, SwiftShader): "
                              + page.evaluate("UTF8ToString(Module._twinlane_web_frame_times())"))
                browser.send("Target.closeTarget", {"targetId": page.target})
                closed.set()

            thread = threading.Thread(target=closer, daemon=True)
            thread.start()
            try:
                moves = play_first_level(game, stop=closed)
            except (AssertionError, cdp.BrowserError):
                if not closed.wait(5):
                    raise
                moves = None
            thread.join(130)
            assert closed.is_set(), "the level did not end"
            again, kept = kept_win(browser, server)
            state["game"] = again
            assert kept, "the won level is gone after the tab was closed as it ended"
            if moves is not None:
                checks.figure("the first level won with %d touch swipes" % len(moves))

        def progress_survives_a_reload():
            g = state["game"]
            reload(g.page)
            assert g.page.evaluate("Module.twinlaneStorageRead"), "the browser's storage was not read"
            assert g.ask("prefs get TWO_SAME_LANE_") == "2", "the progress is gone after a reload"

        def a_tap_on_play_counts_as_soon_as_it_shows():
            g = state["game"]
            reload(g.page)
            g.tap("PressPlay")
            assert g.true("ActionManager.buttonPressed"), "the tap on Play in the menu's first frames was lost"
            g.wait("GameplayManager.isPlaying", timeout=20)

        def service_worker_keeps_the_files(g):
            g.page.wait_for("navigator.serviceWorker.controller !== null", timeout=20)
            g.page.wait_for("caches.match('twinlane.wasm?v=' + Module.twinlaneVersion)"
                            ".then(function (r) { return !!r; })", timeout=20)

        def starts_at_once_with_the_server_stalled():
            g = state["game"]
            service_worker_keeps_the_files(g)
            server.stalled = True
            try:
                asked = len(server.paths)
                reload(g.page)
                g.wait("MenuPanel.activeInHierarchy")
                ms = g.page.evaluate("Module.twinlaneFirstFrameMs")
                checks.figure("menu with the server stalled: %.0f ms after the page started (%d requests left hanging)"
                              % (ms, len(server.paths) - asked))
                assert ms < 1000, "the menu came %.0f ms after the start with the server stalled" % ms
            finally:
                server.stalled = False

        def phone_of_scale_3_draws_two_pixels_per_css_pixel():
            width, height, scale = PHONE
            phone = Game(new_tab(state["phone browser"], width, height, scale))
            state["phone"] = phone
            # A first visit on a slow line (about 3 s for the page's files): the bar moves.
            phone.page.send("Network.emulateNetworkConditions",
                            {"offline": False, "latency": 20, "downloadThroughput": 1.2e6, "uploadThroughput": 1e5})
            phone.page.send("Page.navigate", {"url": state["phone server"].url()})
            seen = set()
            deadline = time.monotonic() + 60
            while not phone.page.evaluate("!!(window.Module && Module.twinlaneFirstFrameMs)"):
                assert time.monotonic() < deadline, "the page did not start within 60 s on a slow line"
                text = phone.page.evaluate("document.getElementById('message').textContent")
                seen.update(int(p) for p in re.findall(r"(\d+) %", text) if 0 < int(p) < 100)
                if len(seen) == 3:
                    picture, data = phone.screenshot()
                    with open(os.path.join(shots, "loading.png"), "wb") as f:
                        f.write(data)
                time.sleep(0.1)
            phone.page.send("Network.emulateNetworkConditions",
                            {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            assert len(seen) >= 3, "the loading screen showed only %s %% on a slow line" % sorted(seen)
            checks.figure("a first visit at 1.2 MB/s: the menu %.1f s after the start, the bar at %d steps between"
                          % (phone.page.evaluate("Module.twinlaneFirstFrameMs") / 1000, len(seen)))
            size = phone.page.evaluate("[Module.canvas.width, Module.canvas.height, Module.canvas.clientWidth,"
                                       " Module.canvas.clientHeight]")
            assert size[2:] == [width, height], "the canvas covers %s CSS pixels" % size[2:]
            assert size[:2] == [width * MAX_PIXEL_RATIO, height * MAX_PIXEL_RATIO], \
                "at device scale %d the canvas draws %d x %d pixels" % (scale, size[0], size[1])
            picture, data = phone.screenshot()
            with open(os.path.join(shots, "menu-scale3.png"), "wb") as f:
                f.write(data)
            start_first_level(phone)
            phone.page.evaluate("Module._twinlane_web_frame_times()")
            fps = phone.page.evaluate("new Promise(function (done) { var n = 0, t0 = performance.now();"
                                      " (function step() { n++; if (performance.now() - t0 < 3000)"
                                      " requestAnimationFrame(step); else done(n * 1000 / (performance.now() - t0)); })(); })")
            checks.figure("device scale 3: canvas %d x %d for %d x %d CSS pixels, %.0f fps in play, %s"
                          % (size[0], size[1], width, height, fps,
                             phone.page.evaluate("UTF8ToString(Module._twinlane_web_frame_times())")))

        def sideways_phone_gets_a_hint():
            phone = state["phone"]
            width, height, scale = PHONE
            hint = "getComputedStyle(document.getElementById('turn')).display !== 'none'"
            assert not phone.page.evaluate(hint), "the hint shows on a phone held upright"
            phone.page.send("Emulation.setDeviceMetricsOverride",
                            {"width": height, "height": width, "deviceScaleFactor": scale, "mobile": True,
                             "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
            phone.page.wait_for(hint, timeout=5)
            phone.frames(5)
            assert phone.true("PausePanel.activeInHierarchy"), "the game plays on under the hint"
            picture, data = phone.screenshot()
            with open(os.path.join(shots, "sideways.png"), "wb") as f:
                f.write(data)
            phone.page.send("Emulation.setDeviceMetricsOverride",
                            {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True,
                             "screenOrientation": {"type": "portraitPrimary", "angle": 0}})
            phone.page.wait_for("!(%s)" % hint, timeout=5)

        def a_new_build_is_taken_at_the_next_start():
            # The same files as a new build: another version in the page and its service worker.
            g = state["game"]
            service_worker_keeps_the_files(g)
            old = g.page.evaluate("Module.twinlaneVersion")
            newer = os.path.join(shots, "newer-build")
            shutil.rmtree(newer, ignore_errors=True)
            shutil.copytree(web_dir, newer)
            for name in ("index.html", "service-worker.js"):
                with open(os.path.join(newer, name), encoding="utf-8") as f:
                    text = f.read()
                with open(os.path.join(newer, name), "w", encoding="utf-8") as f:
                    f.write(text.replace(old, "0newer0build"))
            server.root = newer
            try:
                # This start plays the version it has; the new one is fetched behind it.
                reload(g.page)
                g.page.wait_for("navigator.serviceWorker.getRegistration().then(function (r) {"
                                " return !!(r && r.waiting); })", timeout=30)
                # The next start takes it (one reload before the game starts). A start whose game
                # began before the worker's registration answered (a busy machine) plays the
                # version it has and leaves the new one to the start after: allow two more.
                taken = "Module.twinlaneVersion === '0newer0build' && !!Module.twinlaneFirstFrameMs"
                for attempt in range(3):
                    reload(g.page)
                    try:
                        wait_page(g.page, taken, 10 if attempt < 2 else 30)
                        break
                    except AssertionError:
                        if attempt == 2:
                            raise
                g.wait("MenuPanel.activeInHierarchy")
                assert g.ask("prefs get TWO_SAME_LANE_") == "2", "the save is gone with the new build"
            finally:
                server.root = web_dir

        def plays_with_the_server_gone():
            g = state["game"]
            service_worker_keeps_the_files(g)
            server.stop()
            reload(g.page)
            g.wait("MenuPanel.activeInHierarchy")
            assert g.ask("prefs get TWO_SAME_LANE_") == "2"

        def asks_for_nothing_but_its_own_files():
            origin = "http://127.0.0.1:%d/" % server.port
            urls = [e["params"]["request"]["url"] for e in browser.events("Network.requestWillBeSent")]
            foreign = [u for u in urls if not (u.startswith(origin) or u.startswith("data:") or u.startswith("blob:")
                                                or u == "about:blank")]
            assert not foreign, "the page asked for %s" % foreign[:5]
            assert urls, "no request was seen"

        if checks.run("the menu is the first frame", menu_is_the_first_frame):
            checks.run("the menu looks like the menu (screenshot)", menu_looks_like_the_menu)
            checks.run("Escape asks whether to quit; a touch on Cancel closes it",
                       keyboard_opens_and_closes_the_quit_panel)
            if checks.run("a touch on Play starts the first level", a_touch_on_play_starts_the_level):
                checks.run("a hidden tab pauses the game and suspends its sound",
                           hidden_tab_pauses_the_game_and_its_sound)
                if checks.run("touch swipes win the level; the win survives the tab closed at once",
                              win_survives_a_tab_closed_as_the_level_ends):
                    checks.run("the progress survives a reload", progress_survives_a_reload)
                    checks.run("a tap on Play counts as soon as Play shows", a_tap_on_play_counts_as_soon_as_it_shows)
                    checks.run("with the server stalled the menu comes from the cache at once",
                               starts_at_once_with_the_server_stalled)
                    checks.run("a new build is fetched in the background and taken at the next start",
                               a_new_build_is_taken_at_the_next_start)
                    checks.run("the page plays offline from its service worker", plays_with_the_server_gone)
            checks.run("nothing but the page's own files is asked for", asks_for_nothing_but_its_own_files)
    finally:
        browser.close()
        try:
            server.stop()
        except Exception:
            pass

    # A phone: its own browser, since the first one's server is gone by now.
    state["phone server"] = Server(web_dir)
    state["phone browser"] = cdp.Browser(chromium, WIDTH, HEIGHT)
    try:
        if checks.run("a phone on a slow line sees the download's progress; at device scale 3 it draws"
                      " two device pixels per CSS pixel",
                      phone_of_scale_3_draws_two_pixels_per_css_pixel):
            checks.run("a phone held sideways gets a hint and pauses", sideways_phone_gets_a_hint)
    finally:
        state["phone browser"].close()
        state["phone server"].stop()

    # The keyboard alone, from a fresh save in a browser of its own: the page keeps the game's keys
    # (the browser's focus stays on the canvas, nothing scrolls) and leaves the browser its own.
    def keys_only_walk():
        server4, browser4 = state["keys server"], state["keys browser"]
        g = Game(new_tab(browser4))
        g.open(server4.url())
        g.wait("MenuPanel.activeInHierarchy")
        # Every key event the page gets, read once the browser is done with it.
        g.page.evaluate("window.keyEvents = []; ['keydown', 'keypress'].forEach(function (t) {"
                        " window.addEventListener(t, function (e) { keyEvents.push(e); }, true); }); true")

        def until(what, test, frames=240):
            for _ in range(frames // 3):
                if test():
                    return
                g.frames(3)
            raise AssertionError("%s did not happen within %d frames" % (what, frames))

        def focus():
            return g.get("Focus.name")

        def page_kept(name, taken=True):
            """The key's events went to the game (cancelled for the browser) or, when not
            `taken`, were left to the browser; the canvas kept the focus; nothing scrolled."""
            events = g.page.evaluate("keyEvents.splice(0).filter(function (e) { return e.key === %s; })"
                                     ".map(function (e) { return [e.type, e.defaultPrevented]; })"
                                     % json.dumps(KEYS[name][0]))
            assert events, "the page saw no %s" % name
            if taken:
                assert all(cancelled for _, cancelled in events), \
                    "%s went on to the browser as well: %s" % (name, events)
            else:
                assert not any(cancelled for _, cancelled in events), "%s is kept from the browser" % name
            where = g.page.evaluate("document.activeElement === Module.canvas ? 'canvas'"
                                    " : document.activeElement.tagName")
            assert where == "canvas", "after %s the page's focus is on %s, not the game" % (name, where)
            scrolled = g.page.evaluate("[scrollX, scrollY, document.scrollingElement.scrollTop,"
                                       " document.scrollingElement.scrollLeft]")
            assert scrolled == [0, 0, 0, 0], "%s scrolled the page to %s" % (name, scrolled)

        def tab_to(name):
            for _ in range(12):
                if focus() == name:
                    return
                g.key("Tab")
                page_kept("Tab")
            raise AssertionError("Tab never reached %s (on %s)" % (name, focus()))

        until("the focus on Play", lambda: focus() == "PressPlay")
        # Tab walks on; Shift+Tab comes back.
        g.key("Tab")
        page_kept("Tab")
        until("a move of the focus by Tab", lambda: focus() not in ("", "PressPlay"))
        assert g.true("Focus.ringShown"), "Tab moved the focus but shows no ring"
        g.key("Tab", ("Shift",))
        page_kept("Tab")
        until("the focus back on Play by Shift+Tab", lambda: focus() == "PressPlay")
        # Enter opens the shop, Escape closes it.
        tab_to("OnPressStore")
        g.key("Enter")
        page_kept("Enter")
        until("the shop opened by Enter", lambda: g.true("ShopPanel.activeInHierarchy"))
        # The shop takes no press while it grows in (the game's own rule): Escape waits for it.
        until("the shop open, with a focus", lambda: float(g.get("ShopPanel.scaleX")) == 1
              and focus() not in ("", "OnPressStore"))
        g.key("Escape")
        page_kept("Escape")
        until("the menu back by Escape", lambda: not g.true("ShopPanel.activeInHierarchy")
              and g.true("MenuPanel.activeInHierarchy") and focus() != "")
        # A key or a touch gives the canvas the keyboard back when something else took it.
        before = focus()
        g.page.evaluate("document.activeElement.blur(); true")
        g.key("Tab")
        page_kept("Tab")
        until("a move of the focus by Tab", lambda: focus() != before)
        # (A touch or a click on the empty top of the menu, between the buttons.)
        x, y = WIDTH / 2, HEIGHT * 0.04
        for way in ("touch", "click"):
            g.page.evaluate("document.activeElement.blur(); true")
            if way == "touch":
                g.touch("touchStart", x, y)
                g.touch("touchEnd")
            else:
                g.mouse("mousePressed", x, y)
                g.mouse("mouseReleased", x, y)
            g.frames(2)
            assert g.page.evaluate("document.activeElement === Module.canvas"), "a %s left the keyboard elsewhere" % way
        # Space presses Play.
        tab_to("PressPlay")
        g.key("Space")
        page_kept("Space")
        until("the level in play by Space",
              lambda: g.true("GameplayManager.isPlaying") and traffic(g), frames=1200)
        assert focus() == "", "in play the focus is on %s" % focus()
        # The arrows steer: each press one move of the pair, the first towards the licences
        # ahead (the first level's hint holds any other move back); up and down are not this
        # level's moves.
        ahead = [t for t, y in traffic(g) if y > float(g.get("Left Car.y")) + 1]
        first = "Left" if {5: "2", 6: "1"}.get(ahead[0] if ahead else 5) == "2" else "Right"
        other = "Right" if first == "Left" else "Left"
        for arrow in (first, other, "Down", first, "Up", other):
            pair = g.get("CarManager.carLaneType")
            g.key(arrow)
            page_kept(arrow)
            wanted = {"Left": "2", "Right": "1"}.get(arrow, pair)
            until("the move %s (pair %s, wanted %s)" % (arrow, pair, wanted),
                  lambda: g.get("CarManager.carLaneType") == wanted, frames=60)
            g.frames(10)
            now = g.get("CarManager.carLaneType")
            assert now == wanted, "after %s the cars went on to pair %s" % (arrow, now)
        # The browser's own keys stay the browser's: F11 and Ctrl+L are left to it (headless it
        # has no full screen or address bar to show), F5 and Ctrl+R reload the page, whose game
        # has the keys at once, and Ctrl+W closes the tab.
        for name, held in (("F11", ()), ("L", ("Control",))):
            g.key(name, held)
            page_kept(name, taken=False)
        assert g.page.evaluate("!document.fullscreenElement"), "F11 made the game's canvas fill the screen"
        for name, held in (("F5", ()), ("R", ("Control",))):
            g.page.evaluate("window.twinlaneOldPage = true")
            g.key(name, held, frames=0)
            try:
                wait_page(g.page, "!window.twinlaneOldPage && window.Module && !!Module.twinlaneFirstFrameMs",
                          timeout=30)
            except AssertionError:
                raise AssertionError("%s did not reload the page" % "+".join(held + (name,)))
            g.wait("MenuPanel.activeInHierarchy")
            until("the focus on Play after the reload", lambda: focus() == "PressPlay")
            g.page.evaluate("window.keyEvents = []; window.addEventListener('keydown', function (e) {"
                            " keyEvents.push(e); }, true); true")
            g.key("Tab")
            page_kept("Tab")
            until("a move of the focus by Tab after the reload", lambda: focus() not in ("", "PressPlay"))
        try:
            g.key("W", ("Control",), frames=0)
        except cdp.BrowserError:
            pass  # the tab went before the key came up
        for _ in range(100):
            targets = browser4.send("Target.getTargets")["targetInfos"]
            if not any(t["targetId"] == g.page.target for t in targets):
                break
            time.sleep(0.05)
        else:
            raise AssertionError("Ctrl+W did not close the tab")

    # Headless Chromium has no pads: the page's Gamepad API answers with one (a standard-mapping
    # pad whose buttons the test holds down), as the browser would for a pad plugged in.
    def a_pad_reaches_the_game():
        page = new_tab(state["keys browser"])
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": FAKE_PAD})
        g = Game(page)
        g.open(state["keys server"].url())
        g.wait("MenuPanel.activeInHierarchy")

        def push(button, then):
            page.evaluate("testPad.hold(%d, true)" % PAD_BUTTONS[button])
            g.frames(3)
            page.evaluate("testPad.hold(%d, false)" % PAD_BUTTONS[button])
            for _ in range(40):
                g.frames(3)
                if then():
                    return
            raise AssertionError("after the pad's %s the game has the focus on %r" % (button, g.get("Focus.name")))

        push("down", lambda: g.get("Focus.name") not in ("", "PressPlay"))
        push("up", lambda: g.get("Focus.name") == "PressPlay")
        push("B", lambda: g.true("QuitPanel.activeInHierarchy") and g.get("Focus.name") == "OnCancelQuiting")
        push("A", lambda: not g.true("QuitPanel.activeInHierarchy"))
        assert g.true("MenuPanel.activeInHierarchy"), "the pad's A on STAY left the menu"

    state["keys server"] = Server(web_dir)
    state["keys browser"] = cdp.Browser(chromium, WIDTH, HEIGHT)
    try:
        checks.run("keys only: Tab, Enter, Escape, Space and the arrows reach the game, the canvas keeps the"
                   " focus, nothing scrolls, the browser's own keys stay the browser's", keys_only_walk)
        checks.run("a pad of the Gamepad API moves the focus (D-pad), opens the quit card (B), presses STAY (A)",
                   a_pad_reaches_the_game)
    finally:
        state["keys browser"].close()
        state["keys server"].stop()

    # A failed download, from a fresh browser (no offline copy yet): a word on what failed, and a
    # retry that works once the server does.
    failures = [("twinlane.data", "503", "the server answered 503"),
                ("twinlane.wasm", "cut", "")]

    def failed_download_says_so_and_retries(name, how, says):
        def run():
            server3 = Server(web_dir)
            server3.failing[name] = how
            browser3 = cdp.Browser(chromium, WIDTH, HEIGHT)
            try:
                page3 = new_tab(browser3)
                page3.send("Page.navigate", {"url": server3.url()})
                failure = page3.wait_for("Module.twinlaneFailure", timeout=30)
                assert name in failure and says in failure, "the page says: %s" % failure
                assert page3.evaluate("!document.getElementById('retry').hidden"), "no button to try again"
                picture, data = Game(page3).screenshot()
                with open(os.path.join(shots, "failed-%s.png" % how), "wb") as f:
                    f.write(data)
                checks.figure("%s (%s): \"%s\"" % (name, how, failure))
                server3.failing.clear()
                box = page3.evaluate("(function (r) { return [r.left + r.width / 2, r.top + r.height / 2]; })"
                                     "(document.getElementById('retry').getBoundingClientRect())")
                game3 = Game(page3)
                game3.touch("touchStart", box[0], box[1])
                game3.touch("touchEnd")
                page3.wait_for("Module.twinlaneFirstFrameMs", timeout=60)
                game3.wait("MenuPanel.activeInHierarchy")
            finally:
                browser3.close()
                server3.stop()
        return run

    for name, how, says in failures:
        checks.run("a failed download of %s (%s) says so; its retry works" % (name, how),
                   failed_download_says_so_and_retries(name, how, says))

    def autopilot_matches_the_desktop():
        server2 = Server(web_dir)
        browser2 = cdp.Browser(chromium, WIDTH, HEIGHT)
        try:
            page2 = cdp.Page(browser2)
            for level_type, levels, seed in AUTOPILOT_RUNS:
                game2 = Game(page2)
                started = time.monotonic()
                game2.open(server2.url("?autopilot=%d&levels=%d&seed=%d" % (level_type, levels, seed)), timeout=120)
                web = page2.evaluate("Module.twinlaneReportText")
                web_seconds = time.monotonic() - started
                with tempfile.TemporaryDirectory() as data:
                    started = time.monotonic()
                    native_run = subprocess.run(
                        [native, "--headless", "--bot", "--type", str(level_type), "--levels", str(levels),
                         "--seed", str(seed), "--data-dir", data],
                        capture_output=True, text=True, timeout=300,
                        env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
                    native_seconds = time.monotonic() - started
                desktop = native_run.stdout
                assert native_run.returncode == 0, "the desktop autopilot failed: " + native_run.stderr
                assert web.strip() == desktop.strip(), \
                    "type %d seed %d: the page reports\n%s\nthe desktop\n%s" % (level_type, seed, web, desktop)
                checks.figure("autopilot type %d, %d levels, seed %d: the same %d lines (page %.1f s, desktop %.1f s)"
                              % (level_type, levels, seed, len(desktop.strip().splitlines()), web_seconds,
                                 native_seconds))
        finally:
            browser2.close()
            server2.stop()

    checks.run("the autopilot reports as the desktop build does", autopilot_matches_the_desktop)
    print("%d passed, %d failed" % (checks.passed, checks.failed))
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
