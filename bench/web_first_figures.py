#!/usr/bin/env python3
"""How long the web page takes to show its first figures in headless Chromium.

Usage: web_first_figures.py PAGE_FOLDER [RUNS]

Serves the folder on 127.0.0.1 (uncompressed), opens index.html in a new browser each run and
reads the time from the page's start (navigation) to the moment the program first writes its
results into the page, as performance.now() has it. Prints each run and the median. A
measurement, not a test: nothing here passes or fails on a time.
"""

import pathlib
import statistics
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
import browser  # noqa: E402

# Installed before the page's own scripts: notes when the results region first gets text.
WATCH = """
new MutationObserver(function (changes, observer) {
  const region = document.getElementById('results');
  if (region && region.textContent) {
    globalThis.firstFigures = performance.now();
    observer.disconnect();
  }
}).observe(document, {subtree: true, childList: true, characterData: true});
"""


def main():
    folder = pathlib.Path(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    times = []
    with browser.served(folder) as address:
        for run in range(runs):
            with browser.chromium() as driver:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
                driver.get(address + "/index.html")
                value = browser.wait_until(
                    driver, lambda d: d.execute_script("return globalThis.firstFigures || 0;"),
                    "the first figures")
                times.append(value / 1000)
                print(f"run {run + 1}: first figures after {times[-1]:.2f} s", flush=True)
    print(f"median of {runs}: {statistics.median(times):.2f} s")


if __name__ == "__main__":
    main()
