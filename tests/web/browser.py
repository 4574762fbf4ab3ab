"""Three browser engines on a page served from 127.0.0.1, behind one small driver, for the web
page's checks.

All Debian's packages: Chromium (headless, through chromedriver and python3-selenium), WebKitGTK
(its MiniBrowser through WebKitWebDriver and Selenium, on the X display in DISPLAY) and Firefox
ESR (through the WebDriver BiDi it speaks itself, over python3-websocket; on the X display for
WebGL, or headless without it). Each engine is an Engine: a page opened, scripts run in it, W3C
input actions (the same action lists for every engine), a picture of the viewport and the page's
console. The page is served by Python's own server from a folder, on a free port of the loopback
address only.

No wait here has a time limit: a loaded machine may take long for a page, and a page that
stopped fails at once through wait_until.
"""

import base64
import contextlib
import functools
import http.server
import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.remote.command import Command

import loopback

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
ENGINES = ("chromium", "firefox", "webkit")
# WebDriver's timeouts are whole milliseconds up to 2^53 - 1.
_LONGEST_WEBDRIVER_WAIT_MS = 2**53 - 1

# W3C key values, as Selenium's Keys has them.
CONTROL, ENTER, ESCAPE, TAB, DELETE, BACKSPACE, UP, DOWN, HOME, END = (
    "\ue009", "\ue007", "\ue00c", "\ue004", "\ue017", "\ue003", "\ue013", "\ue015", "\ue011",
    "\ue010")

# Kept in a page whose engine's driver cannot read the console: the console's lines in order,
# run before the page's own scripts (served with it as first_script).
CONSOLE_KEEPER = """
(function () {
  const kept = globalThis.keptConsole = [];
  for (const level of ["log", "info", "warn", "error", "debug"]) {
    const original = console[level].bind(console);
    console[level] = function (...parts) { kept.push(parts.join(" ")); original(...parts); };
  }
  addEventListener("error", function (event) { kept.push(String(event.message)); });
})();
"""

# Every breach of the page's Content-Security-Policy, as the browser reports it, kept from before
# the page's own scripts run: the directive and what it blocked.
VIOLATION_KEEPER = """
(function () {
  const kept = globalThis.keptViolations = [];
  document.addEventListener("securitypolicyviolation", function (event) {
    kept.push({directive: event.effectiveDirective || event.violatedDirective,
               blocked: String(event.blockedURI), sample: event.sample || ""});
  }, true);
})();
"""

# Where the first script is served from: a file of the page's own site, since the page allows
# no inline script.
FIRST_SCRIPT_PATH = "/gemwright-check-first.js"
# The first script goes in right after the page's policy, so that the policy covers it too;
# into a page without one, first in its head.
_POLICY_OR_HEAD = (rb'(<meta http-equiv="Content-Security-Policy"[^>]*>\n?)',
                   rb"(<head[^>]*>\n?)")


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    # WebAssembly must come as application/wasm for the browser to compile it as it downloads.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def __init__(self, *args, first_script="", **kwargs):
        self.first_script = first_script
        super().__init__(*args, **kwargs)

    def send_head(self):
        path_only = self.path.split("?")[0]
        if self.first_script and path_only == FIRST_SCRIPT_PATH:
            return self._send(self.first_script.encode(), "text/javascript")
        # Only a page the browser opens gets the first script: the page's service worker
        # fetches the same file checked against its hash, and gets it as built.
        navigation = self.headers.get("Sec-Fetch-Mode", "navigate") == "navigate"
        if not (self.first_script and navigation and path_only.endswith(".html")):
            return super().send_head()
        path = pathlib.Path(self.translate_path(self.path))
        if not path.is_file():
            return super().send_head()
        page = path.read_bytes()
        script = f'<script src="{FIRST_SCRIPT_PATH}"></script>\n'.encode()
        for place in _POLICY_OR_HEAD:
            page, found = re.subn(place, lambda m: m.group(1) + script, page, count=1)
            if found:
                break
        return self._send(page, "text/html; charset=utf-8")

    def _send(self, body, content_type):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Bytes(body)

    def log_message(self, *args):
        pass


class _Bytes:
    def __init__(self, data):
        self.data = data

    def read(self, *args):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


@contextlib.contextmanager
def served(folder, first_script=""):
    """Serves folder on 127.0.0.1 and yields the base address; each .html page gets
    first_script as its first script, run before the page's own."""
    handler = functools.partial(_QuietHandler, directory=str(folder), first_script=first_script)
    with loopback.serving(handler) as address:
        yield address


# W3C input action lists, the same for every engine.

def pointer_actions(x, y, pointer="mouse", presses=("pointerDown", "pointerUp")):
    """The pointer moved to the viewport's point x, y in CSS pixels, then its main button pressed
    and let go in the order given ("pointerDown", "pointerUp")."""
    return {"type": "pointer", "id": pointer, "parameters": {"pointerType": pointer},
            "actions": [{"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport"},
                        *({"type": press, "button": 0} for press in presses)]}


def pointer_click(x, y, pointer="mouse"):
    """A click (or a tap, with pointer "touch") at the viewport's point x, y in CSS pixels."""
    return pointer_actions(x, y, pointer)


def keys(*parts):
    """Key actions: each part is a string typed key by key, or a tuple of keys pressed together
    (the first ones held, as (CONTROL, "a"))."""
    actions = []
    for part in parts:
        if isinstance(part, tuple):
            actions += [{"type": "keyDown", "value": k} for k in part]
            actions += [{"type": "keyUp", "value": k} for k in reversed(part)]
        else:
            for key in part:
                actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
    return {"type": "key", "id": "keyboard", "actions": actions}


def wheel(x, y, delta_y):
    """One wheel event over the viewport's point x, y, as a mouse's wheel gives it."""
    return {"type": "wheel", "id": "wheel",
            "actions": [{"type": "scroll", "x": round(x), "y": round(y), "deltaX": 0,
                         "deltaY": delta_y, "origin": "viewport"}]}


class Engine:
    """What every engine's driver does for the checks."""

    name = ""

    def open(self, url):
        raise NotImplementedError

    def execute_script(self, body, *args):
        """Runs body as a function's body with args and returns its value; a promise it returns
        is waited for."""
        raise NotImplementedError

    def perform(self, *sources):
        """Sends W3C input actions, once the page's program has run what earlier input queued."""
        self.wait_for_program()
        self._dispatch(list(sources))

    def _dispatch(self, sources):
        raise NotImplementedError

    def wait_for_program(self):
        """Returns once the page's program has run the work that input sent so far queued for
        its next turn. Qt handles a click or a key at once, but what follows from it waits for
        its event loop's next turn, a timer of no delay: after a list's popup closes, the
        window takes the keyboard back only then. A browser under load runs input before
        timers, so a key sent straight after would go to the closed popup. Two rounds of timers
        of no delay, which run after any the program had set before them, wait for that turn
        and for one it set from there."""
        self.execute_script(
            "return new Promise(done => setTimeout(() => setTimeout(() => done(true), 0), 0));")

    def viewport_png(self):
        raise NotImplementedError

    def console_lines(self):
        """The console's lines since the last call."""
        raise NotImplementedError

    @property
    def title(self):
        return self.execute_script("return document.title;")

    def save_screenshot(self, path):
        pathlib.Path(path).write_bytes(self.viewport_png())


class _SeleniumEngine(Engine):
    def __init__(self, driver):
        self.driver = driver
        # A script runs only once the page's program yields, which a loaded machine may take
        # long for; WebDriver would give up after 30 s (a script) or 300 s (a page load). No
        # limit here: the largest page-load time WebDriver takes, and none for scripts.
        driver.execute(Command.SET_TIMEOUTS,
                       {"script": None, "pageLoad": _LONGEST_WEBDRIVER_WAIT_MS})

    def open(self, url):
        self.driver.get(url)

    def execute_script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def _dispatch(self, sources):
        self.driver.execute(Command.W3C_ACTIONS, {"actions": sources})

    def viewport_png(self):
        return self.driver.get_screenshot_as_png()

    def quit(self):
        self.driver.quit()


class Chromium(_SeleniumEngine):
    name = "chromium"

    def execute_cdp_cmd(self, command, parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def console_lines(self):
        lines = []
        for entry in self.driver.get_log("browser"):
            message = entry["message"]
            # "<source> <line>:<column> "<text>"": the text is the quoted part, escaped as JSON.
            quote = message.find('"')
            if quote >= 0 and message.endswith('"'):
                try:
                    message = json.loads(message[quote:])
                except ValueError:
                    message = message[quote + 1:-1]
            lines.append(message)
        return lines


class WebKit(_SeleniumEngine):
    name = "webkit"

    def console_lines(self):
        # WebKitWebDriver has no console log: the page's first script keeps it (served with
        # first_script("webkit")).
        return self.execute_script(
            "const kept = globalThis.keptConsole || []; return kept.splice(0, kept.length);")


def _chromium_options(width, height, scale, mobile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu-sandbox",
                     # WebGL on the CPU: the page draws through WebGL.
                     "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     "--autoplay-policy=no-user-gesture-required", "--no-first-run",
                     "--disable-background-timer-throttling", "--disable-renderer-backgrounding"):
        options.add_argument(argument)
    if mobile:
        # A phone or tablet: its screen in CSS pixels, its pixel ratio, and touch in place of a
        # mouse.
        options.add_experimental_option("mobileEmulation", {"deviceMetrics": {
            "width": width, "height": height, "pixelRatio": scale, "touch": True}})
        options.add_argument("--window-size=1400,1400")
    else:
        options.add_argument(f"--window-size={width},{height}")
        options.add_argument(f"--force-device-scale-factor={scale}")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return options


# Chromium's default text size and its fixed-width text's, in CSS pixels.
_DEFAULT_TEXT_PX = 16
_DEFAULT_FIXED_TEXT_PX = 13


def set_text_size(driver, text_px):
    """The browser's default text size (a reader's setting, which rem and em follow), with its
    fixed-width text in the same proportion."""
    driver.execute_cdp_cmd("Page.enable", {})
    driver.execute_cdp_cmd("Page.setFontSizes", {"fontSizes": {
        "standard": text_px,
        "fixed": round(text_px * _DEFAULT_FIXED_TEXT_PX / _DEFAULT_TEXT_PX)}})


@contextlib.contextmanager
def chromium(width=1100, height=800, scale=1, mobile=False, text_px=None):
    """A headless Chromium whose console is kept, at a fixed viewport and device pixel ratio;
    mobile emulates a touch device of that screen; text_px sets the browser's default text
    size."""
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER),
                              options=_chromium_options(width, height, scale, mobile))
    engine = Chromium(driver)
    try:
        if text_px:
            set_text_size(engine, text_px)
        # Copy and paste reach the browser's clipboard, as a user's page may after asking once.
        driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        yield engine
    finally:
        engine.quit()


@contextlib.contextmanager
def webkit(width=1100, height=800):
    """WebKitGTK's MiniBrowser on the X display in DISPLAY, its viewport width x height."""
    options = webdriver.WebKitGTKOptions()
    options.binary_location = MINIBROWSER
    options.add_argument("--automation")
    driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options)
    engine = WebKit(driver)
    try:
        # The window's size includes what MiniBrowser puts round the page: sized once, then
        # again by what the viewport lacks.
        driver.set_window_rect(0, 0, width, height)
        inner = driver.execute_script("return [innerWidth, innerHeight];")
        driver.set_window_rect(0, 0, 2 * width - inner[0], 2 * height - inner[1])
        yield engine
    finally:
        engine.quit()


class _Bidi:
    """A WebDriver BiDi session over one websocket: commands wait for their answer, and the
    events that come before it are kept."""

    def __init__(self, address):
        import websocket  # python3-websocket, needed by Firefox only
        self.socket = websocket.create_connection(address, timeout=None, suppress_origin=True)
        self.last_id = 0
        self.events = []

    def command(self, method, params=None):
        self.last_id += 1
        self.socket.send(json.dumps({"id": self.last_id, "method": method,
                                     "params": params or {}}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("type") == "event":
                self.events.append(message)
            elif message.get("id") == self.last_id:
                if message.get("type") == "error":
                    raise RuntimeError(f"{method}: {message.get('error')}: "
                                       f"{message.get('message')}")
                return message["result"]

    def close(self):
        self.socket.close()


def _from_remote(value):
    """A BiDi remote value as the Python value Selenium gives for the same script's result."""
    kind, inner = value["type"], value.get("value")
    if kind in ("undefined", "null"):
        return None
    if kind in ("array", "set"):
        return [_from_remote(v) for v in inner or []]
    if kind in ("object", "map"):
        return {k if isinstance(k, str) else _from_remote(k): _from_remote(v)
                for k, v in inner or []}
    if kind == "number" and isinstance(inner, str):
        return float(inner.replace("Infinity", "inf"))
    return inner


class Firefox(Engine):
    name = "firefox"

    def __init__(self, bidi, context):
        self.bidi = bidi
        self.context = context

    def open(self, url):
        self.bidi.command("browsingContext.navigate",
                          {"context": self.context, "url": url, "wait": "complete"})

    def execute_script(self, body, *args):
        # As a user's gesture: a page may write the clipboard then, as after a click.
        result = self.bidi.command("script.callFunction", {
            "functionDeclaration": f"function () {{ {body}\n}}",
            "arguments": [self._to_remote(a) for a in args],
            "target": {"context": self.context}, "awaitPromise": True,
            "resultOwnership": "none", "userActivation": True})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise RuntimeError(f"script: {details.get('text')}")
        return _from_remote(result["result"])

    @staticmethod
    def _to_remote(value):
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        return {"type": "string", "value": str(value)}

    def _dispatch(self, sources):
        self.bidi.command("input.performActions", {"context": self.context, "actions": sources})

    def viewport_png(self):
        data = self.bidi.command("browsingContext.captureScreenshot", {"context": self.context})
        return base64.b64decode(data["data"])

    def console_lines(self):
        lines = [e["params"].get("text") or "" for e in self.bidi.events
                 if e["method"] == "log.entryAdded"]
        self.bidi.events = [e for e in self.bidi.events if e["method"] != "log.entryAdded"]
        return lines


# Preferences for a Firefox run by a test: no first-run pages, updates, telemetry or session
# restore; beyond those Firefox sets what remote control needs itself.
_FIREFOX_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "browser.sessionstore.resume_from_crash": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "media.autoplay.default": 0,
    "media.autoplay.blocking_policy": 0,
}


@contextlib.contextmanager
def firefox(width=1100, height=800, headless=False):
    """Firefox ESR driven over WebDriver BiDi, its viewport width x height. Not headless, it
    draws on the X display in DISPLAY, which gives it WebGL (Mesa's software GL). Headless it is
    a browser without WebGL: it has none without a display, and has it switched off in case a
    later one finds a way."""
    profile = pathlib.Path(tempfile.mkdtemp(prefix="gemwright-firefox-"))
    preferences = dict(_FIREFOX_PREFERENCES)
    environment = dict(os.environ)
    if headless:
        environment["MOZ_HEADLESS"] = "1"
        environment.pop("DISPLAY", None)
        preferences["webgl.disabled"] = True
    else:
        environment.pop("MOZ_HEADLESS", None)
    (profile / "user.js").write_text("".join(
        f"user_pref({json.dumps(k)}, {json.dumps(v)});\n" for k, v in preferences.items()))
    process = subprocess.Popen(
        [FIREFOX, "--remote-debugging-port=0", "--profile", str(profile), "--no-remote",
         "--new-instance", "about:blank"],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
        env=environment, text=True)
    bidi = None
    try:
        errors = []
        address = None
        # Firefox names the address it listens on once it is ready, however long that takes;
        # its end before that is a failure.
        for line in process.stderr:
            errors.append(line)
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                address = found.group(1)
                break
        if not address:
            raise RuntimeError("Firefox ended before it listened:\n" + "".join(errors[-20:]))
        # The rest of its messages are read and dropped, so that a full pipe never stops it.
        threading.Thread(target=lambda: [None for _ in process.stderr], daemon=True).start()
        bidi = _Bidi(address.rstrip("/") + "/session")
        bidi.command("session.new", {"capabilities": {}})
        context = bidi.command("browsingContext.getTree", {})["contexts"][0]["context"]
        bidi.command("browsingContext.setViewport",
                     {"context": context, "viewport": {"width": width, "height": height}})
        bidi.command("session.subscribe", {"events": ["log.entryAdded"]})
        yield Firefox(bidi, context)
    finally:
        if bidi:
            with contextlib.suppress(Exception):
                bidi.command("browser.close")
            bidi.close()
        # Ended by its own pid: once closed it ends by itself, and a hung one is killed.
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(profile, ignore_errors=True)


@contextlib.contextmanager
def x_display():
    """An X display for Firefox and WebKit: the one in DISPLAY, or else a private Xvfb started
    here and ended by its pid on the way out."""
    if os.environ.get("DISPLAY"):
        yield os.environ["DISPLAY"]
        return
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
         "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    try:
        # -displayfd names the display once the server is ready, however long that takes; an
        # empty read is its end.
        with os.fdopen(read) as ready:
            number = ready.readline().strip()
        if not number:
            raise RuntimeError("Xvfb ended before it was ready")
        os.environ["DISPLAY"] = f":{number}"
        yield os.environ["DISPLAY"]
    finally:
        os.environ.pop("DISPLAY", None)
        server.terminate()
        server.wait()


@contextlib.contextmanager
def engine(name, width=1100, height=800):
    """The named engine (one of ENGINES) at a viewport of width x height CSS pixels; Firefox and
    WebKit on the X display in DISPLAY, or on a private one where none is set."""
    if name == "chromium":
        with chromium(width, height) as driver:
            yield driver
    elif name == "firefox":
        with x_display(), firefox(width, height) as driver:
            yield driver
    elif name == "webkit":
        with x_display(), webkit(width, height) as driver:
            yield driver
    else:
        raise ValueError(f"no engine {name!r}; one of {', '.join(ENGINES)}")


def first_script(name):
    """What a page needs to run first for the named engine's checks: the keeper of the policy's
    violations, and in WebKit the console's."""
    return VIOLATION_KEEPER + (CONSOLE_KEEPER if name == "webkit" else "")


def policy_violations(driver):
    """The breaches of the page's Content-Security-Policy since the page opened (served with
    first_script), each with its directive and what it blocked; None where the keeper is not in
    the page."""
    return driver.execute_script("return globalThis.keptViolations || null;")


def console_lines(driver):
    """The console's messages since the last call, as the page printed them."""
    return driver.console_lines()


def wait_until(driver, condition, what):
    """Polls condition(driver) until it is true and returns its value; there is no time limit,
    but a page whose program stopped or never started fails at once, with its console."""
    while True:
        value = condition(driver)
        if value:
            return value
        stopped = driver.execute_script(
            "const s = document.getElementById('status');"
            "return s && s.style.display !== 'none' && /stopped|could not start/.test(s.textContent)"
            " ? s.textContent : '';")
        if stopped:
            raise AssertionError(f"waiting for {what}: {stopped}\n" + "\n".join(console_lines(driver)))
        time.sleep(0.05)
