#!/usr/bin/env python3
"""Takes the pictures of the page on phones in docs/ from the page as built (build/page/web/site),
in Chromium's device emulation at one pixel per CSS pixel: the Amulet's last field being typed,
with the summary kept at the top, on a phone of 390x844 in the light and dark schemes, on the
narrowest common phone (320x568) and on the 390x844 phone with its text at 200 %.

Usage: tools/page_pictures.py [SITE_FOLDER [DOCS_FOLDER]]
"""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))

import browser  # noqa: E402
from rules_page_check import LARGE_TEXT_PX, TEXT_PX, RulesPage  # noqa: E402

# Each picture: its file, the phone's CSS width and height, its text size and colour scheme.
PICTURES = [
    ("page-phone.png", 390, 844, TEXT_PX, "light"),
    ("page-dark.png", 390, 844, TEXT_PX, "dark"),
    ("page-phone-320.png", 320, 568, TEXT_PX, "light"),
    ("page-phone-large-text.png", 390, 844, LARGE_TEXT_PX, "light"),
]
PIXEL_RATIO = 1


def main():
    site = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build/page/web/site"
    docs = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "docs"
    with browser.served(site) as address:
        for name, width, height, text, scheme in PICTURES:
            with browser.chromium(width, height, PIXEL_RATIO, mobile=True,
                                  text_px=text) as driver:
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                driver.open(address + "/index.html")
                page = RulesPage(driver, pointer="touch")
                page.wait_until_ready()
                page.click_control("cbMinMaxRing3")
                page.click_control("seMaxRing3")
                driver.save_screenshot(docs / name)
                print(f"wrote {docs / name}")


if __name__ == "__main__":
    main()
