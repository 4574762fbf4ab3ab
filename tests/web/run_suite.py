#!/usr/bin/env python3
"""Runs one window suite built for WebAssembly in its page in headless Chromium.

Usage: run_suite.py SUITE.js

Serves the suite's folder on 127.0.0.1, opens SUITE.html (the page Qt's build writes beside it),
prints the suite's console output as it comes, and exits with 0 when Qt Test's totals line says
nothing failed. There is no time limit: the suite ends when its program ends, and a page whose
program stopped without totals fails.
"""

import pathlib
import re
import sys
import time

import browser

TOTALS = re.compile(r"^Totals: (\d+) passed, (\d+) failed, (\d+) skipped")


def main():
    suite = pathlib.Path(sys.argv[1]).resolve()
    if not suite.with_suffix(".html").is_file():
        print(f"{suite.stem}: no page {suite.with_suffix('.html')} beside the suite", flush=True)
        return 1
    with browser.served(suite.parent) as address, browser.chromium() as driver:
        driver.open(f"{address}/{suite.stem}.html")
        while True:
            for line in browser.console_lines(driver):
                print(line, flush=True)
                totals = TOTALS.match(line)
                if totals:
                    return 0 if int(totals.group(2)) == 0 else 1
            exited = driver.execute_script(
                "const s = document.getElementById('qtstatus');"
                "return s && /Application exit|Exception|Error/.test(s.textContent)"
                " ? s.textContent : '';")
            if exited:
                for line in browser.console_lines(driver):
                    print(line, flush=True)
                print(f"{suite.stem}: the page stopped without totals: {exited}", flush=True)
                return 1
            time.sleep(0.1)


if __name__ == "__main__":
    sys.exit(main())
