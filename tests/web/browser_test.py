#!/usr/bin/env python3
"""The web build in a real browser: build/web served on 127.0.0.1, Chromium headless driven over
its DevTools protocol. The menu comes up and looks like the menu; the keyboard works; a level of
the first level type is played to its win with touch swipes, without the browser's copies of
touches as mouse events; a hidden tab pauses the game; the progress survives a reload; the page
plays with the server gone (its service worker); nothing but the page's own files is asked for;
and the autopilot gives the same report lines as the desktop build for the same seeds.

    tests/web/browser_test.py BUILD_WEB_DIR NATIVE_TWINLANE [SCREENSHOT_DIR]

Prints one line a check, the figures measured, and "N passed, M failed" last."""

import base64
import functools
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
REFERENCE_W, REFERENCE_H = 1080, 1920
# Autopilot runs compared with the desktop build (a fresh save: the first level type, its learning
# levels and normal ones after them), as (type, levels, seed).
AUTOPILOT_RUNS = [(1, 3, 5), (1, 5, 11)]


class Server:
    """build/web on 127.0.0.1 at a free port; remembers every path asked for."""

    def __init__(self, root):
        self.paths = []
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                server.paths.append(self.path)
                super().do_GET()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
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

    def key(self, key, code):
        for kind in ("rawKeyDown", "keyUp"):
            self.page.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                      "windowsVirtualKeyCode": {"Escape": 27}.get(key, 0)})
            self.frames(2)

    def frames(self, n):
        """Waits for n animation frames of the page."""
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


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    web_dir, native = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="twinlane-web-")
    os.makedirs(shots, exist_ok=True)
    chromium = cdp.find_chromium()
    if chromium is None:
        print("web test: no chromium found (scripts/install-deps --web installs it); skipping")
        return 0
    if not os.path.exists(os.path.join(web_dir, "twinlane.wasm")):
        print("FAIL the page is not built: %s/twinlane.wasm is missing (make web)" % web_dir)
        print("0 passed, 1 failed")
        return 1

    checks = Checks(web_dir, native, shots)
    sizes = {}
    for name in ("twinlane.wasm", "twinlane.js", "twinlane.data", "index.html"):
        with open(os.path.join(web_dir, name), "rb") as f:
            sizes[name] = len(gzip.compress(f.read(), 9))
    download = sizes["twinlane.wasm"] + sizes["twinlane.js"] + sizes["twinlane.data"]
    checks.figure("download, gzipped: wasm %d kB + js %d kB + data %d kB = %.2f MB"
                  % (sizes["twinlane.wasm"] // 1000, sizes["twinlane.js"] // 1000,
                     sizes["twinlane.data"] // 1000, download / 1e6))

    server = Server(web_dir)
    browser = cdp.Browser(chromium, WIDTH, HEIGHT)
    try:
        page = cdp.Page(browser)
        page.send("Network.enable")
        page.send("Emulation.setDeviceMetricsOverride",
                  {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": True})
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        game = Game(page)
        state = {}

        def menu_comes_up():
            game.open(server.url())
            state["first_frame"] = page.evaluate("Module.twinlaneFirstFrameMs")
            game.wait("MenuPanel.activeInHierarchy")
            checks.figure("first frame on the screen: %.0f ms after the page started" % state["first_frame"])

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
            game.key("Escape", "Escape")
            game.wait("QuitPanel.activeInHierarchy", timeout=5)
            game.frames(30)  # the panel's own animation
            game.tap("OnCancelQuiting")
            deadline = time.monotonic() + 5
            while game.true("QuitPanel.activeInHierarchy"):
                assert time.monotonic() < deadline, "a touch on Cancel does not close the question"
                game.frames(5)

        def traffic():
            return [(int(t), float(y)) for t, y in re.findall(r"(\d)@(-?[\d.e+-]+)", game.ask("traffic"))]

        def a_touch_on_play_starts_the_level():
            page.evaluate("window.mouseEvents = 0; ['mousedown', 'mouseup', 'click'].forEach(function (t) {"
                          " document.addEventListener(t, function () { window.mouseEvents++; }, true); })")
            game.tap("PressPlay")
            deadline = time.monotonic() + 20
            while not (game.true("GameplayManager.isPlaying") and traffic()):
                assert time.monotonic() < deadline, "no level with traffic in play 20 s after Play"
                game.frames(5)
            page.evaluate("Module._twinlane_web_frame_times()")  # the frame times of play from here

        def touch_plays_the_first_level_to_its_win():
            # The first learning level: licenses come down in pairs of lanes; the cars must drive
            # through them, so each swipe is chosen from the nearest set ahead (set 5 takes lane
            # pair 2, set 6 pair 1). The tutorial hand waits for the first swipe.
            deadline = time.monotonic() + 90
            moves = []
            while not game.true("GameplayManager.levelComplete"):
                assert time.monotonic() < deadline, "the level did not end within 90 s"
                assert not game.true("GameplayManager.levelFailed"), "the level failed"
                # Only sets still in front of the cars: once the last one has passed them the
                # level is ending and takes no more swipes.
                cars = float(game.get("Left Car.y"))
                ahead = [t for t, y in traffic() if y > cars + 1]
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
            assert moves, "the level was won without a swipe"
            assert page.evaluate("window.mouseEvents") == 0, \
                "the page saw %d mouse events for its touches" % page.evaluate("window.mouseEvents")
            checks.figure("frame time in play (logic + drawing, SwiftShader): "
                          + page.evaluate("UTF8ToString(Module._twinlane_web_frame_times())"))
            checks.figure("the first level won with %d touch swipes" % len(moves))
            page.wait_for("!Module.twinlaneSaving", timeout=10)
            assert game.ask("prefs get TWO_SAME_LANE_") == "2", "the win saves the next level"

        def hidden_tab_pauses_the_game():
            page.evaluate("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                          "document.dispatchEvent(new Event('visibilitychange'))")
            game.frames(3)  # the one frame that tells the game
            before = game.get("TimeManager.gameTime")
            game.frames(30)
            assert game.get("TimeManager.gameTime") == before, "the game clock ran on in a hidden tab"
            picture, data = game.screenshot()
            with open(os.path.join(shots, "paused.png"), "wb") as f:
                f.write(data)
            assert game.true("PausePanel.activeInHierarchy"), "no \"Paused\" card over the game"
            # The card is light over the middle of the road.
            x0, y0, s = letterbox(picture.width, picture.height)
            light = picture.share(x0 + 200 * s, y0 + 900 * s, x0 + 880 * s, y0 + 1100 * s,
                                  lambda r, g, b: r > 200 and g > 200 and b > 200)
            assert light > 0.5, "the picture shows no \"Paused\" card (%.0f %% light)" % (light * 100)
            page.evaluate("delete document.hidden")
            # Back on the tab, a touch on Resume goes on with the game (and moves no car).
            pair = game.get("CarManager.carLaneType")
            game.tap("ResumeButton")
            game.frames(30)
            assert game.get("TimeManager.gameTime") != before, "the touch did not end the pause"
            assert game.get("CarManager.carLaneType") == pair, "the touch that ended the pause moved the cars"

        def reload():
            page.evaluate("window.twinlaneOldPage = true")
            page.send("Page.reload")
            page.wait_for("!window.twinlaneOldPage && window.Module && Module.twinlaneFirstFrameMs", timeout=60)

        def progress_survives_a_reload():
            reload()
            assert page.evaluate("Module.twinlaneStorageRead"), "the browser's storage was not read"
            assert game.ask("prefs get TWO_SAME_LANE_") == "2", "the progress is gone after a reload"

        def plays_with_the_server_gone():
            page.wait_for("navigator.serviceWorker.controller !== null", timeout=20)
            page.wait_for("caches.open('twinlane').then(function (c) { return c.match('twinlane.wasm'); })"
                          ".then(function (r) { return !!r; })", timeout=20)
            server.stop()
            reload()
            game.wait("MenuPanel.activeInHierarchy")
            assert game.ask("prefs get TWO_SAME_LANE_") == "2"

        def asks_for_nothing_but_its_own_files():
            origin = "http://127.0.0.1:%d/" % server.port
            urls = [e["params"]["request"]["url"] for e in browser.events("Network.requestWillBeSent")]
            foreign = [u for u in urls if not (u.startswith(origin) or u.startswith("data:") or u.startswith("blob:")
                                                or u == "about:blank")]
            assert not foreign, "the page asked for %s" % foreign[:5]
            assert urls, "no request was seen"

        if checks.run("the menu comes up", menu_comes_up):
            checks.run("the menu looks like the menu (screenshot)", menu_looks_like_the_menu)
            checks.run("Escape asks whether to quit; a touch on Cancel closes it",
                       keyboard_opens_and_closes_the_quit_panel)
            if checks.run("a touch on Play starts the first level", a_touch_on_play_starts_the_level):
                checks.run("a hidden tab pauses the game; a touch goes on", hidden_tab_pauses_the_game)
                if checks.run("touch swipes play the level to its win", touch_plays_the_first_level_to_its_win):
                    checks.run("the progress survives a reload", progress_survives_a_reload)
            checks.run("nothing but the page's own files is asked for", asks_for_nothing_but_its_own_files)
            checks.run("the page plays offline from its service worker", plays_with_the_server_gone)
    finally:
        browser.close()
        try:
            server.stop()
        except Exception:
            pass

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
