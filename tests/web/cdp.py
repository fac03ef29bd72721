"""A small client of Chromium's DevTools protocol over --remote-debugging-pipe: the browser reads
NUL-terminated JSON commands on its file descriptor 3 and writes replies and events on 4, so no
port is opened and no WebSocket is needed. Python's standard library only."""

import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class BrowserError(Exception):
    pass


def find_chromium():
    """The browser named by CHROMIUM, else chromium (or a Chrome) on PATH; None if there is none."""
    named = os.environ.get("CHROMIUM")
    if named:
        return shutil.which(named) or (named if os.path.exists(named) else None)
    for name in ("chromium", "chromium-browser", "google-chrome", "google-chrome-stable"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium with a fresh profile, closed (and its profile removed) by close()."""

    def __init__(self, executable, width=540, height=960):
        self.profile = tempfile.mkdtemp(prefix="twinlane-chromium-")
        args = [
            executable,
            "--headless=new",
            "--remote-debugging-pipe",
            "--user-data-dir=" + self.profile,
            "--no-first-run",
            "--no-default-browser-check",
            # The machine may have no network at all: the browser asks for nothing by itself.
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-quic",
            "--disable-features=Translate,MediaRouter,OptimizationHints",
            "--use-gl=swiftshader",
            "--enable-unsafe-swiftshader",
            "--autoplay-policy=no-user-gesture-required",
            # The page follows the browser's languages; the desktop side it is compared with is English.
            "--lang=en-US",
            "--window-size=%d,%d" % (width, height),
            "about:blank",
        ]
        # Chromium refuses to start as root inside its sandbox; a normal user keeps the sandbox.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        # The browser's ends go to its descriptors 3 and 4. Every pipe end is first moved above
        # them (close-on-exec, as Python makes them), so putting one in place cannot clobber another.
        ends = []
        for fd in os.pipe() + os.pipe():
            ends.append(fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 64))
            os.close(fd)
        to_browser_r, self._to_browser, self._from_browser, from_browser_w = ends

        def wire_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            args,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            close_fds=False,
            preexec_fn=wire_fds,
        )
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._lock = threading.Lock()
        self._cond = threading.Condition(self._lock)
        self._replies = {}
        self._events = []
        self._detached = set()
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        buffer = b""
        with os.fdopen(self._from_browser, "rb", buffering=0) as pipe:
            while True:
                chunk = pipe.read(1 << 16)
                if not chunk:
                    break
                buffer += chunk
                while b"\0" in buffer:
                    message, buffer = buffer.split(b"\0", 1)
                    data = json.loads(message)
                    with self._cond:
                        if "id" in data:
                            self._replies[data["id"]] = data
                        else:
                            self._events.append(data)
                            # A closed tab answers nothing more: its waiting commands end now.
                            if data.get("method") == "Target.detachedFromTarget":
                                self._detached.add(data.get("params", {}).get("sessionId"))
                        self._cond.notify_all()
        with self._cond:
            self._closed = True
            self._cond.notify_all()

    def send(self, method, params=None, session=None, timeout=30):
        with self._cond:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._cond:
            while ident not in self._replies:
                left = deadline - time.monotonic()
                if session is not None and session in self._detached:
                    raise BrowserError("%s: the tab was closed (Inspected target navigated or closed)" % method)
                if self._closed or left <= 0:
                    raise BrowserError("no answer to %s within %d s" % (method, timeout))
                self._cond.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise BrowserError("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def events(self, method=None):
        """The events received so far (of one method), oldest first; they are kept."""
        with self._cond:
            return [e for e in self._events if method is None or e.get("method") == method]

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        try:
            os.close(self._to_browser)
        except OSError:
            pass
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab, attached to with its own session."""

    def __init__(self, browser):
        self.browser = browser
        self.target = target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def evaluate(self, expression, timeout=30):
        result = self.send(
            "Runtime.evaluate",
            {"expression": expression, "returnByValue": True, "awaitPromise": True},
            timeout=timeout,
        )
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise BrowserError("the page threw: %s" % text)
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20, interval=0.05):
        """Polls a JavaScript expression until it gives a true value; returns that value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError("waited %d s for %s" % (timeout, expression))
            time.sleep(interval)

    def console(self):
        """The page's console lines so far."""
        lines = []
        for event in self.browser.events("Runtime.consoleAPICalled"):
            if event.get("sessionId") != self.session:
                continue
            args = event["params"].get("args", [])
            lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        return lines
