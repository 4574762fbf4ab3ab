#!/usr/bin/env python3
"""When the page (web/) first shows its figures and when it first answers input, in Chromium
(headless), Firefox ESR and WebKitGTK: LOADS fresh loads per engine, each load's value and their
median. A measurement, not a test: its times follow the machine's load.

Usage: bench/page_first_figures.py [SITE_FOLDER]   (default build/page/web/site; build it first
with cmake --build --preset page)

Each load is a new browser with a new profile, so nothing comes from a cache or a service worker,
on the site served by tests/web/browser.py's server from 127.0.0.1 (without compression), all
times from the navigation's start:
- first figures: the page as served already holds the start-up's figures, so its first paint
  shows them: the Paint Timing's first-contentful-paint where the engine has it, else the
  DOMContentLoaded event's start;
- answers input: page.js hands events to the rules once their WebAssembly module is ready and
  marks that by setting data-ready="true" on the document's element, after the calls queued
  while it loaded have run; the event after that is handled at once. A mutation observer,
  served as the page's first script, marks the moment in the page's own timeline.
Chromium is measured twice: with its own GL, as a user's, and as tests/web/browser.py drives
it for the checks, with SwiftShader's GL on the CPU (chromium-swiftshader), which delays its
first frame. Firefox and WebKit draw on an X display: DISPLAY's, or a private Xvfb started here and ended
with the script. Firefox's window is made active first, as in rules_page_check.py.
"""

import contextlib
import http.server
import pathlib
import statistics
import sys

sys.dont_write_bytecode = True  # no compiled files in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))

import browser  # noqa: E402  (found through the path above)
from rules_page_check import activate_firefox  # noqa: E402
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402


# Python's server prints a traceback for every request a browser drops half-way (WebKit does
# for files it no longer needs); those are no fault of the page's and go unprinted here.
_report_error = http.server.ThreadingHTTPServer.handle_error


def _quiet_about_dropped_requests(server, request, address):
    if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
        _report_error(server, request, address)


http.server.ThreadingHTTPServer.handle_error = _quiet_about_dropped_requests

LOADS = 5
# The viewport of every engine, as rules_page_check.py's.
VIEWPORT = (1100, 800)
DEFAULT_SITE = "build/page/web/site"
READY_MARK = "gemwright-ready"
FIRST_PAINT = "first-contentful-paint"
# The printed lines' labels, padded to one column.
LABEL_WIDTH = 42

# Served before the page's own scripts: marks the moment page.js declares the module ready.
# A mutation observer's callback runs right after the task that set the attribute, before any
# event the browser has waiting.
READY_MARKER = """
new MutationObserver(function (records, observer) {
  if (document.documentElement.dataset.ready !== "true") return;
  performance.mark("%s");
  observer.disconnect();
}).observe(document.documentElement, {attributes: true, attributeFilter: ["data-ready"]});
""" % READY_MARK

# The load's times in ms from the navigation's start, read once the page is ready. An engine
# reports its first paint a little after the frame is shown, so where it has Paint Timing the
# entry is waited for (with no time limit), buffered if it came already.
READ_TIMES = """
const [paintName, readyName] = arguments;
const navigation = performance.getEntriesByType("navigation")[0];
const loaded = navigation ? navigation.domContentLoadedEventStart
  : performance.timing.domContentLoadedEventStart - performance.timing.navigationStart;
const ready = performance.getEntriesByName(readyName, "mark")[0];
const times = (paint) => ({paint: paint ? paint.startTime : null, loaded: loaded,
                           ready: ready ? ready.startTime : null});
const types = typeof PerformanceObserver === "function" && PerformanceObserver.supportedEntryTypes;
if (!types || !types.includes("paint")) return times(null);
return new Promise((done) => {
  new PerformanceObserver((list, observer) => {
    const paint = list.getEntries().find(e => e.name === paintName);
    if (!paint) return;
    observer.disconnect();
    done(times(paint));
  }).observe({type: "paint", buffered: true});
});
"""


# browser.py's Chromium draws with SwiftShader's GL on the CPU, for WebGL, and shows its first
# frame about half a second later for it; a user's Chromium, and Lighthouse's, draws with its
# own GL. Measured both ways: the checks' way as a row of its own.
SWIFTSHADER_FLAGS = ("--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader")
CHROMIUM_AS_CHECKED = "chromium-swiftshader"
MEASURED = ("chromium", CHROMIUM_AS_CHECKED, "firefox", "webkit")


@contextlib.contextmanager
def chromium_own_gl():
    """browser.py's headless Chromium, drawing with its own GL."""
    options = browser._chromium_options(*VIEWPORT, scale=1, mobile=False)
    for flag in SWIFTSHADER_FLAGS:
        options.arguments.remove(flag)
    engine = browser.Chromium(webdriver.Chrome(service=Service(browser.CHROMEDRIVER),
                                               options=options))
    try:
        yield engine
    finally:
        engine.quit()


def new_browser(name):
    if name == "chromium":
        return chromium_own_gl()
    return browser.engine("chromium" if name == CHROMIUM_AS_CHECKED else name, *VIEWPORT)


def one_load(name, address):
    """The times of one fresh load in a new browser of the named engine."""
    with new_browser(name) as driver:
        if name == "firefox":
            activate_firefox(driver)
        driver.open(address + "/index.html")
        browser.wait_until(driver, lambda d: d.execute_script(
            "return document.documentElement.dataset.ready === 'true';"), "the page's module")
        times = driver.execute_script(READ_TIMES, FIRST_PAINT, READY_MARK)
    if times["ready"] is None:
        raise RuntimeError(f"{name}: the page became ready before its mark was set")
    return times


def shown(values):
    return " ".join(f"{v:7.1f}" for v in values) + f"   median {statistics.median(values):7.1f}"


def main():
    if len(sys.argv) > 2:
        sys.exit(__doc__)
    site = pathlib.Path(sys.argv[1] if len(sys.argv) == 2 else DEFAULT_SITE)
    if not (site / "index.html").is_file():
        sys.exit(f"no page in {site}: build it with cmake --build --preset page")
    results = {}
    with browser.x_display():
        for name in MEASURED:
            script = browser.first_script(name) + READY_MARKER
            with browser.served(site, first_script=script) as address:
                results[name] = [one_load(name, address) for _ in range(LOADS)]
            print(f"{name}: {LOADS} loads measured", file=sys.stderr)
    print(f"Times in ms from the navigation's start, {LOADS} fresh loads per engine:")
    for name, loads in results.items():
        painted = all(t["paint"] is not None for t in loads)
        source = FIRST_PAINT if painted else "DOMContentLoaded, no Paint Timing"
        first = [t["paint"] if painted else t["loaded"] for t in loads]
        print(f"{name}")
        for label, values in ((f"first figures ({source})", first),
                              ("DOMContentLoaded", [t["loaded"] for t in loads]),
                              (f"answers input ({READY_MARK})", [t["ready"] for t in loads])):
            print(f"  {label + ':':<{LABEL_WIDTH}}{shown(values)}")


if __name__ == "__main__":
    main()
