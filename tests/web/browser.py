"""Headless Chromium on a page served from 127.0.0.1, for the web page's checks.

Debian's chromium, chromedriver and python3-selenium; the page is served by Python's own server
from a folder, on a free port of the loopback address only.
"""

import contextlib
import functools
import http.server
import json
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.remote.command import Command

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# WebDriver's timeouts are whole milliseconds up to 2^53 - 1.
_LONGEST_WEBDRIVER_WAIT_MS = 2**53 - 1


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    # WebAssembly must come as application/wasm for the browser to compile it as it downloads.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def served(folder):
    """Serves folder on 127.0.0.1 and yields the base address."""
    handler = functools.partial(_QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_port}"
    finally:
        server.shutdown()
        server.server_close()


@contextlib.contextmanager
def chromium(width=1100, height=800, scale=1):
    """A headless Chromium whose console is kept, at a fixed viewport and device pixel ratio."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu-sandbox",
                     # WebGL on the CPU: the page draws through WebGL.
                     "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     f"--window-size={width},{height}", f"--force-device-scale-factor={scale}",
                     "--autoplay-policy=no-user-gesture-required", "--no-first-run",
                     "--disable-background-timer-throttling", "--disable-renderer-backgrounding"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    # A script runs only once the page's program yields, which a loaded machine may take long
    # for; WebDriver would give up after 30 s (a script) or 300 s (a page load). No limit here:
    # the largest page-load time WebDriver takes, and none for scripts.
    driver.execute(Command.SET_TIMEOUTS, {"script": None, "pageLoad": _LONGEST_WEBDRIVER_WAIT_MS})
    # Copy and paste reach the browser's clipboard, as a user's page may after asking once.
    driver.execute_cdp_cmd("Browser.grantPermissions", {
        "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    try:
        yield driver
    finally:
        driver.quit()


def console_lines(driver):
    """The console's messages since the last call, as the page printed them."""
    lines = []
    for entry in driver.get_log("browser"):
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
