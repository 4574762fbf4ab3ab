#!/usr/bin/env python3
"""How long the web page takes to show its first figures in each browser engine.

Usage: web_first_figures.py [--engine chromium|firefox|webkit]... [--device NAME]... PAGE_FOLDER [RUNS]

Serves the folder on 127.0.0.1 (uncompressed), opens index.html in a new browser each run and
reads the time from the page's start (navigation) to the moment the program first writes its
results into the page, as performance.now() has it. Every engine and every phone and tablet size
of the device check (Chromium's device emulation: touch, the device's pixel ratio) unless
--engine or --device names some; Firefox and WebKit draw on the X display in DISPLAY, or on a
private Xvfb started for them. Prints each run and the median per engine and device. A
measurement, not a test: nothing here passes or fails on a time.
"""

import pathlib
import statistics
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
import browser  # noqa: E402
import device_check  # noqa: E402

# Run before the page's own scripts: notes when the results region first gets text.
WATCH = """
new MutationObserver(function (changes, observer) {
  const region = document.getElementById('results');
  if (region && region.textContent) {
    globalThis.firstFigures = performance.now();
    observer.disconnect();
  }
}).observe(document, {subtree: true, childList: true, characterData: true});
"""


def first_figures(open_browser, address):
    with open_browser() as driver:
        driver.open(address + "/index.html")
        return browser.wait_until(
            driver, lambda d: d.execute_script("return globalThis.firstFigures || 0;"),
            "the first figures") / 1000


def main():
    arguments = sys.argv[1:]
    engines, devices = [], []
    while arguments[:1] in (["--engine"], ["--device"]):
        (engines if arguments[0] == "--engine" else devices).append(arguments[1])
        arguments = arguments[2:]
    if not engines and not devices:
        engines, devices = list(browser.ENGINES), list(device_check.DEVICES)
    folder = pathlib.Path(arguments[0])
    runs = int(arguments[1]) if len(arguments) > 1 else 5

    def opener(name):
        if name in device_check.DEVICES:
            width, height, ratio = device_check.DEVICES[name]
            return lambda: browser.chromium(width, height, ratio, mobile=True)
        return lambda: browser.engine(name)

    medians = {}
    with browser.served(folder, WATCH) as address, browser.x_display():
        for name in engines + devices:
            times = []
            for run in range(runs):
                times.append(first_figures(opener(name), address))
                print(f"{name} run {run + 1}: first figures after {times[-1]:.2f} s", flush=True)
            medians[name] = (statistics.median(times), min(times), max(times))
    for name, (median, least, most) in medians.items():
        print(f"{name}: median of {runs}: {median:.2f} s ({least:.2f}-{most:.2f})")


if __name__ == "__main__":
    main()
