"""The web page served on 127.0.0.1 and Debian's Chromium, headless, driven over its DevTools protocol:
what the web test (page_test.py) and the benchmark (bench/web-load) share."""
import base64
import gzip
import http.server
import json
import os
import re
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket  # python3-websocket

DEADLINE = 90.0  # only matters when something is really broken


class Server:
    """The page's folder over HTTP on a free port of 127.0.0.1; counts the bytes it sends. With
    compress, it sends gzip to a browser that takes it, as most web servers are set up to."""

    def __init__(self, folder, compress=False):
        self.sent = {}
        server = self
        cache = {}

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{".wasm": "application/wasm", ".data": "application/octet-stream"})

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def do_GET(self):
                if not compress or "gzip" not in self.headers.get("Accept-Encoding", ""):
                    return super().do_GET()
                path = self.translate_path(self.path)
                if os.path.isdir(path):
                    path = os.path.join(path, "index.html")
                if not os.path.isfile(path):
                    return self.send_error(404)
                if path not in cache:
                    with open(path, "rb") as f:
                        cache[path] = gzip.compress(f.read(), 6)
                body = cache[path]
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                server.sent[self.path] = server.sent.get(self.path, 0) + len(body)
                self.wfile.write(body)

            def copyfile(self, source, outputfile):
                data = source.read()
                server.sent[self.path] = server.sent.get(self.path, 0) + len(data)
                outputfile.write(data)

            def end_headers(self):
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def log_message(self, *args):
                pass

        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        if shutil.which(name):
            return shutil.which(name)
    return None


class Browser:
    """One headless Chromium with a profile of its own (so its IndexedDB starts empty), one page."""

    def __init__(self, width, height):
        self.profile = tempfile.mkdtemp(prefix="tilestack-web-")
        args = [find_chromium(), "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
                "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=user-gesture-required",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                f"--window-size={width},{height}", "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
                "about:blank"]
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        port = None
        deadline = time.monotonic() + DEADLINE
        while port is None:
            line = self.process.stderr.readline()
            if not line:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError("chromium did not start its DevTools endpoint")
                continue
            found = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if found:
                port = int(found.group(1))
        # The rest of its output is drained, so that it never blocks on a full pipe.
        threading.Thread(target=lambda: [None for _ in self.process.stderr], daemon=True).start()
        self.port = port
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=DEADLINE)
        self.next_id = 0
        self.events = []
        self.console = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Network.enable")
        self.resize(width, height)

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.take_event(message)

    def take_event(self, message):
        method = message.get("method", "")
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.console.append(text)
        elif method == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(message["params"]["exceptionDetails"])[:2000])
        else:
            self.events.append(message)

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, what, deadline=DEADLINE):
        """Polls a page expression until it is truthy; its value."""
        end = time.monotonic() + deadline
        while True:
            try:
                value = self.evaluate(expression)
            except RuntimeError:   # the page between two loads
                value = None
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for {what} ({expression}); console: {self.console[-20:]}")
            time.sleep(0.05)

    def resize(self, width, height):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=False)

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload", ignoreCache=True)

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            extra = {} if kind == "mouseMoved" else {"button": "left", "clickCount": 1}
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, **extra)

    def key(self, key, code, keycode, ctrl=False):
        """A key pressed as a keyboard presses it: with Ctrl, the Control key goes down first (SDL keeps
        the modifiers from the keys' own events)."""
        presses = [("Control", "ControlLeft", 17, 2)] if ctrl else []
        presses.append((key, code, keycode, 2 if ctrl else 0))
        for k, c, n, m in presses:
            self.call("Input.dispatchKeyEvent", type="keyDown", key=k, code=c, windowsVirtualKeyCode=n,
                      nativeVirtualKeyCode=n, modifiers=m)
        for k, c, n, m in reversed(presses):
            self.call("Input.dispatchKeyEvent", type="keyUp", key=k, code=c, windowsVirtualKeyCode=n,
                      nativeVirtualKeyCode=n, modifiers=0 if k == "Control" else m)

    def other_tab(self, url):
        """A second tab of the same browser (same profile) on url: its target id and a function that
        evaluates an expression in it."""
        target = self.call("Target.createTarget", url=url)["targetId"]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
        tab = next(t for t in targets if t.get("id") == target)
        ws = websocket.create_connection(tab["webSocketDebuggerUrl"], timeout=DEADLINE)
        ids = iter(range(1, 1 << 30))

        def evaluate(expression):
            call = next(ids)
            ws.send(json.dumps({"id": call, "method": "Runtime.evaluate",
                                "params": {"expression": expression, "returnByValue": True}}))
            while True:
                message = json.loads(ws.recv())
                if message.get("id") == call:
                    return message.get("result", {}).get("result", {}).get("value")

        def close():
            ws.close()
            self.call("Target.closeTarget", targetId=target)

        return evaluate, close

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
