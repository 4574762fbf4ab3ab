#!/usr/bin/env python3
"""How long the page (web/) takes from a key to its new figure, in headless Chromium with the
processor slowed four times (Emulation.setCPUThrottlingRate): PRESSES presses of the Up and Down
arrows in Dexterity, each one step and one recalculation, and the median and quartiles of their
times. A measurement, not a test: its times follow the machine's load.

Usage: bench/page_key_to_figure.py [SITE_FOLDER]   (default build/page/web/site; build it first
with cmake --build --preset page)

Each time runs in the page's own timeline: from the key event's time stamp to the moment
ScreenDPS shows the new figure (a mutation observer, served as the page's first script), so it
holds the page's script, the rules' WebAssembly and the writes into the page, not the paint.
"""

import pathlib
import statistics
import sys

sys.dont_write_bytecode = True  # no compiled files in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))

import browser  # noqa: E402  (found through the path above)

PRESSES = 40
THROTTLING_RATE = 4
QUARTILES = 4

# Each key's time stamp, and the moment ScreenDPS changed after it.
TIMER = """
globalThis.keyTimes = [];
globalThis.figureTimes = [];
document.addEventListener("keydown", (event) => keyTimes.push(event.timeStamp), true);
document.addEventListener("DOMContentLoaded", () => {
  new MutationObserver(() => figureTimes.push(performance.now()))
    .observe(document.getElementById("lblSreenDPS"),
             {childList: true, characterData: true, subtree: true});
});
"""


def main():
    site = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/page/web/site")
    with browser.served(site, browser.first_script("chromium") + TIMER) as address:
        with browser.chromium() as driver:
            driver.open(address + "/index.html")
            browser.wait_until(driver, lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true';"), "the page's module")
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": THROTTLING_RATE})
            driver.execute_script("document.getElementById('seCurrentDex').focus();")
            times = []
            for press in range(PRESSES):
                driver.execute_script("keyTimes.length = 0; figureTimes.length = 0;")
                driver.perform(browser.keys(browser.UP if press % 2 == 0 else browser.DOWN))
                browser.wait_until(driver, lambda d: d.execute_script(
                    "return figureTimes.length > 0;"), "the new figure")
                key, figure = driver.execute_script("return [keyTimes[0], figureTimes[0]];")
                times.append(figure - key)
    quartiles = statistics.quantiles(times, n=QUARTILES)
    print(f"key to figure, processor slowed {THROTTLING_RATE} times, {PRESSES} presses: "
          f"median {statistics.median(times):.1f} ms, quartiles {quartiles[0]:.1f} to "
          f"{quartiles[2]:.1f} ms")


if __name__ == "__main__":
    main()
