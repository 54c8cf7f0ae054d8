"""A small client of Chromium's DevTools protocol, enough for the browser tests and benchmarks:
start a headless Chromium of the machine's own (no download), open a page, evaluate script, emulate a
phone's screen and touches, and take screenshots. Over one WebSocket (Debian's python3-websocket) in
the protocol's flat session mode.
"""

import base64
import contextlib
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

import websocket


class DevToolsError(RuntimeError):
    pass


def find_chromium():
    """The Chromium to drive: $CHROMIUM, else chromium or chromium-browser on PATH."""
    chosen = os.environ.get("CHROMIUM")
    if chosen:
        return chosen
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise DevToolsError("no Chromium found: install Debian's chromium (tools/install-deps --web) or set CHROMIUM")


class Browser:
    """A headless Chromium with a fresh profile, ended when closed."""

    def __init__(self, width=390, height=844):
        self.profile = tempfile.mkdtemp(prefix="dustwain-chromium-")
        command = [find_chromium(), "--headless=new", "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
                   # Off the closed network: no background requests, updates, sync or QUIC.
                   "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
                   "--disable-default-apps", "--metrics-recording-only", "--password-store=basic",
                   # WebGL through SwiftShader, the renderer a headless machine has.
                   "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                   # A hidden headless tab must still run its frames like a visible one.
                   "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                   "--disable-backgrounding-occluded-windows",
                   f"--window-size={width},{height}", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # Chromium refuses to start as root with its sandbox
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None:
                raise DevToolsError("Chromium stopped at start: " + self.process.stderr.read().decode(errors="replace")[-2000:])
            if time.time() > deadline:
                self.close()
                raise DevToolsError("Chromium did not open its DevTools port within 30 s")
            time.sleep(0.05)
        with open(port_file) as f:
            port, path = f.read().split()[:2]
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=None, suppress_origin=True)
        self.next_id = 0
        self.lock = threading.Lock()
        self.replies = {}
        self.events = queue.Queue()
        self.listeners = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                message = json.loads(self.socket.recv())
            except Exception:  # closed
                for waiting in list(self.replies.values()):
                    waiting.put({"error": {"message": "the browser connection closed"}})
                return
            if "id" in message:
                waiting = self.replies.pop(message["id"], None)
                if waiting:
                    waiting.put(message)
            else:
                for listener in list(self.listeners):
                    listener(message)

    def send(self, method, params=None, session=None, timeout=120):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
            waiting = queue.Queue()
            self.replies[ident] = waiting
            message = {"id": ident, "method": method, "params": params or {}}
            if session:
                message["sessionId"] = session
            self.socket.send(json.dumps(message))
        try:
            reply = waiting.get(timeout=timeout)
        except queue.Empty:
            raise DevToolsError(f"{method}: no answer within {timeout} s")
        if "error" in reply:
            raise DevToolsError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def new_page(self):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, session, target)

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """One tab."""

    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target
        self.console = []
        browser.listeners.append(self._event)
        self.send("Page.enable")
        self.send("Runtime.enable")

    def _event(self, message):
        if message.get("sessionId") != self.session:
            return
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append(f"{params.get('type')}: {text}")
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.console.append("exception: " + str(details.get("exception", {}).get("description", details.get("text"))))

    def send(self, method, params=None, timeout=120):
        return self.browser.send(method, params, self.session, timeout)

    def phone(self, width=390, height=844, ratio=3, insets=None):
        """Emulates a phone's screen: CSS size, pixel ratio, touch; `insets` (top, right, bottom, left
        in CSS pixels) as the safe-area insets the page's env(safe-area-inset-*) reports."""
        self.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True,
                                                         "screenOrientation": {"type": "portraitPrimary", "angle": 0}})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if insets:
            top, right, bottom, left = insets
            self.send("Emulation.setSafeAreaInsetsOverride", {"insets": {"top": top, "right": right, "bottom": bottom, "left": left}})

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def reload(self):
        self.send("Page.reload", {"ignoreCache": False})

    def evaluate(self, expression, timeout=120):
        reply = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True}, timeout)
        if "exceptionDetails" in reply:
            raise DevToolsError(f"script failed: {expression[:80]}: {reply['exceptionDetails'].get('text')} "
                                f"{reply['exceptionDetails'].get('exception', {}).get('description', '')}")
        return reply.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what=None, poll=0.05):
        """Waits until `expression` is truthy in the page and returns its value; fails after `timeout`
        seconds, naming `what` and the page's last console lines."""
        deadline = time.time() + timeout
        while True:
            try:
                value = self.evaluate(expression)
                failed = self.evaluate("window.dustwain && window.dustwain.error")
            except DevToolsError as error:  # between two documents (a reload): no page to ask yet
                value, failed = None, None
                if time.time() > deadline:
                    raise error
            if value:
                return value
            if failed:
                raise DevToolsError(f"the page reported an error while waiting for {what or expression}: {failed}")
            if time.time() > deadline:
                tail = "\n  ".join(self.console[-15:])
                raise DevToolsError(f"waited {timeout} s for {what or expression}; the page's console ended with:\n  {tail}")
            time.sleep(poll)

    def touch(self, kind, points):
        """A touch event: kind touchStart, touchMove, touchEnd; points [(x, y), ...] in CSS pixels."""
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def tap(self, x, y, held=0.1):
        """A finger down and up at (x, y), held `held` seconds as a person's tap is (a tap within one
        frame is not one a player can make)."""
        self.touch("touchStart", [(x, y)])
        time.sleep(held)
        self.touch("touchEnd", [])

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


@contextlib.contextmanager
def phone_page(server, query, width=390, height=844, ratio=3, insets=None):
    """A fresh browser with one tab emulating a phone, opened on `server`'s page with `query`; yields
    (browser, page) and ends the browser afterwards."""
    with Browser(width, height) as browser:
        page = browser.new_page()
        page.phone(width, height, ratio, insets)
        page.navigate(f"http://127.0.0.1:{server.server_address[1]}/?{query}")
        yield browser, page
