#!/usr/bin/env python3
"""The page in a browser that gives it no WebGL: Firefox ESR headless (which has none without a
display, and has it switched off besides). The page must say in plain words what is missing and
what to try, never the raw text of the exception the loader caught.

Usage: no_webgl_check.py PAGE_FOLDER
"""

import pathlib
import sys
import time

import browser

# What a player must read: the missing piece and the two ways round it.
NAMES_WHAT_IS_MISSING = "WebGL"
WHAT_TO_TRY = ("another browser", "hardware acceleration")
# The raw texts a caught exception leaves: "Error: WebGL is not supported", "TypeError: ...".
RAW_EXCEPTION_MARKS = ("Error:", "is not supported", "undefined", "null")


def main():
    page_folder = pathlib.Path(sys.argv[1])
    failures = []

    def check(condition, message):
        print("no WebGL: " + ("ok    " if condition else "FAIL  ") + message, flush=True)
        if not condition:
            failures.append(message)

    with browser.served(page_folder) as address, browser.firefox(headless=True) as driver:
        driver.open(address + "/index.html")
        check(not driver.execute_script(
            "return !!document.createElement('canvas').getContext('webgl');"),
            "the browser gives the page no WebGL")
        # The loader says it as soon as it tries, however long the download takes before that.
        while True:
            shown = driver.execute_script(
                "const s = document.getElementById('status');"
                "return s.style.display !== 'none' && !s.textContent.startsWith('Loading')"
                " ? s.textContent : '';")
            if shown:
                break
            time.sleep(0.05)
        print(f"no WebGL: the page says: {shown}")
        check(NAMES_WHAT_IS_MISSING in shown, "the page names WebGL as what is missing")
        for way in WHAT_TO_TRY:
            check(way in shown, f"the page says what to try: {way}")
        check(not any(mark in shown for mark in RAW_EXCEPTION_MARKS),
              "no raw exception text in what the page says")
        check(not driver.execute_script(
            "return document.getElementById('screen').style.display === 'block';"),
            "no empty window's canvas in its place")

    print(f"page check: {'FAILED' if failures else 'passed'} without WebGL in firefox headless")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
