#!/usr/bin/env python3
"""How long the web page takes to show its first figures in each browser engine.

Usage: web_first_figures.py [--engine chromium|firefox|webkit]... PAGE_FOLDER [RUNS]

Serves the folder on 127.0.0.1 (uncompressed), opens index.html in a new browser each run and
reads the time from the page's start (navigation) to the moment the program first writes its
results into the page, as performance.now() has it. Every engine unless --engine names some;
Firefox and WebKit draw on the X display in DISPLAY, or on a private Xvfb started for them.
Prints each run and the median per engine. A measurement, not a test: nothing here passes or
fails on a time.
"""

import pathlib
import statistics
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
import browser  # noqa: E402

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


def first_figures(name, address):
    with browser.engine(name) as driver:
        driver.open(address + "/index.html")
        return browser.wait_until(
            driver, lambda d: d.execute_script("return globalThis.firstFigures || 0;"),
            "the first figures") / 1000


def main():
    arguments = sys.argv[1:]
    engines = []
    while arguments[:1] == ["--engine"]:
        engines.append(arguments[1])
        arguments = arguments[2:]
    folder = pathlib.Path(arguments[0])
    runs = int(arguments[1]) if len(arguments) > 1 else 5
    medians = {}
    with browser.served(folder, WATCH) as address, browser.x_display():
        for name in engines or browser.ENGINES:
            times = []
            for run in range(runs):
                times.append(first_figures(name, address))
                print(f"{name} run {run + 1}: first figures after {times[-1]:.2f} s", flush=True)
            medians[name] = statistics.median(times)
    for name, median in medians.items():
        print(f"{name}: median of {runs}: {median:.2f} s")


if __name__ == "__main__":
    main()
