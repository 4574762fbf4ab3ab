#!/usr/bin/env python3
"""Takes the pictures of the page in docs/ from the page as built (build/page/web/site), in
Chromium at one pixel per CSS pixel: on phones (device emulation, touch) the Amulet's last field
being typed, with the summary kept at the top, on a phone of 390x844 in the light and dark
schemes, on the narrowest common phone (320x568) and on the 390x844 phone with its text at
200 %; and the page as it opens, at its top, on a tablet of 820x1180 (touch) and in a desktop
browser's window of 1280x800 with a mouse.

Usage: tools/page_pictures.py [SITE_FOLDER [DOCS_FOLDER]]
"""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))

import browser  # noqa: E402
from rules_page_check import LARGE_TEXT_PX, TEXT_PX, RulesPage  # noqa: E402

# The Amulet's last field being typed: its min-max box ticked, then its max field tapped.
TYPING = ("cbMinMaxRing3", "seMaxRing3")
# Each picture: its file, the viewport's CSS width and height, its text size and colour scheme,
# whether it is a touch device (Chromium's device emulation) or a window with a mouse, and the
# controls tapped or clicked before it is taken (none: the page as it opens).
PICTURES = [
    ("page-phone.png", 390, 844, TEXT_PX, "light", True, TYPING),
    ("page-dark.png", 390, 844, TEXT_PX, "dark", True, TYPING),
    ("page-phone-320.png", 320, 568, TEXT_PX, "light", True, TYPING),
    ("page-phone-large-text.png", 390, 844, LARGE_TEXT_PX, "light", True, TYPING),
    ("page-tablet.png", 820, 1180, TEXT_PX, "light", True, ()),
    ("page-desktop.png", 1280, 800, TEXT_PX, "light", False, ()),
]
PIXEL_RATIO = 1


def main():
    site = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build/page/web/site"
    docs = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "docs"
    with browser.served(site) as address:
        for name, width, height, text, scheme, mobile, clicks in PICTURES:
            with browser.chromium(width, height, PIXEL_RATIO, mobile=mobile,
                                  text_px=text) as driver:
                if mobile:
                    # A touch screen's scroll bar shows only for a moment after the page moves,
                    # fading: none in the picture.
                    driver.execute_cdp_cmd("Emulation.setScrollbarsHidden", {"hidden": True})
                else:
                    # The viewport itself at the window's size, whatever the window puts round
                    # it; its scroll bar, where the page is taller, as a mouse's browser has it.
                    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": PIXEL_RATIO,
                        "mobile": False})
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                driver.open(address + "/index.html")
                page = RulesPage(driver, pointer="touch" if mobile else "mouse")
                page.wait_until_ready()
                for control in clicks:
                    page.click_control(control)
                page.settle()
                driver.save_screenshot(docs / name)
                print(f"wrote {docs / name}")


if __name__ == "__main__":
    main()
