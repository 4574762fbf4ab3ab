#!/usr/bin/env python3
"""The page on phones and tablets, in Chromium's device emulation (touch, the device's pixel
ratio, a mobile viewport): the whole window in view at each size, taps on a step button and on a
field, and text a soft keyboard sends (no key events) changing the figures by the fields' own
rules.

Usage: device_check.py PAGE_FOLDER UNIT1_UI OUT_FOLDER

Each device gets a fresh browser; its page's picture is kept in OUT_FOLDER as DEVICE.png (the
read-me's pictures of a phone and a tablet come from there). A soft keyboard's text is CDP's
Input.insertText into the element the page focuses for it, and its Backspace a deletion in that
element, as Android's keyboards send both. Not emulated: the keyboard coming up and taking part
of the screen (Chromium's emulation has no soft keyboard), so that the focused field stays in
view above it is not checked here.
"""

import pathlib
import re
import sys

import browser
import page_check
from page_check import DEFAULT_DPS, DEXTERITY_8001_DPS, DEXTERITY_9000_DPS

# name: CSS width, height, device pixel ratio.
DEVICES = {
    "phone-small": (360, 640, 3),
    "phone": (390, 844, 3),
    "phone-landscape": (844, 390, 3),
    "tablet": (820, 1180, 2),
}
# A device turned once its page is up, and its size then.
TURNED = {"phone": DEVICES["phone-landscape"]}
# A screen at least this large shows the window at 1:1, as a desktop does.
WINDOW_ROOM = (page_check.WINDOW_SIZE[0] + 2 * page_check.FRAME_SIDE,
               page_check.WINDOW_SIZE[1] + page_check.FRAME_TOP + page_check.FRAME_SIDE)
# How far into Dexterity's field a tap lands past the end of its text, short of its buttons.
PAST_THE_TEXT = 40
# What the fields ask of a soft keyboard.
FIGURES_KEYBOARD = ("numeric", "decimal")

# Where the page has the window (the program publishes its frame, caption bar included, and its
# inside in the page's CSS pixels) and the visible part of the page, in the same pixels.
PLACES = """
const shown = visualViewport, placed = globalThis.gemwrightWindow;
return placed ? {frame: placed.frame, inside: placed.inside, scale: shown.scale,
                 shown: {left: shown.pageLeft, top: shown.pageTop, width: shown.width,
                         height: shown.height}} : null;
"""
# visualViewport's width and height may be fractions of a pixel short of the page's.
FRACTION = 0.5


class TouchPage(page_check.Page):
    """The page on a touch screen: taps, and a soft keyboard's text."""

    # What a soft keyboard types into: the page's input element over the tapped field.
    keyboard_element = "keyboard-field"

    def __init__(self, driver, rects):
        super().__init__(driver, rects, (0, 0), pointer="touch")
        self.places = None

    def settled_places(self):
        """Where the window and the visible part are once the page has fitted itself to the
        window: the same in two frames running."""
        last = None
        while True:
            self.driver.execute_script(
                "return new Promise(done => requestAnimationFrame(() => requestAnimationFrame("
                "() => done(true))));")
            places = self.driver.execute_script(PLACES)
            if places and places == last:
                self.places = places
                return places
            last = places

    def click_at(self, x, y):
        """Taps the point x, y of the window. A touch action's point is in the page's CSS pixels
        from the visible part's corner, not scaled by the zoom (ChromeDriver sends it as CDP's
        touch points); down and up go in one action, as close together as a finger's."""
        inside, shown = self.places["inside"], self.places["shown"]
        self.driver.perform(browser.pointer_click(inside["left"] + x - shown["left"],
                                                  inside["top"] + y - shown["top"], "touch"))

    def keyboard_text(self, text):
        self.driver.wait_for_program()
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def keyboard_backspace(self):
        self.driver.wait_for_program()
        self.driver.execute_script("document.execCommand('delete');")

    def keyboard_target(self):
        return self.driver.execute_script(
            "const e = document.activeElement;"
            "return e && e.tagName === 'INPUT' ? [e.id, e.inputMode] : null;")

    def settle(self):
        """Returns once the program has handled everything sent so far: a letter from the soft
        keyboard in the APS field is refused with a beep, as a typed one is."""
        before = self.beeps()
        self.click("edtCurrentAPS")
        self.check_keyboard()
        self.keyboard_text("q")
        self.wait_for_beep(before)


def dps(results):
    """The ScreenDPS figure of a report."""
    return float(results.splitlines()[0].split(": ")[1])


def check_fits(page, width, height, check, what):
    """The whole window, caption bar included, in the visible part of the page; at 1:1 on a
    screen large enough for it."""
    places = page.settled_places()
    frame, shown = places["frame"], places["shown"]
    right, bottom = frame["left"] + frame["width"], frame["top"] + frame["height"]
    check(frame["left"] >= shown["left"] and frame["top"] >= shown["top"]
          and right <= shown["left"] + shown["width"] + FRACTION
          and bottom <= shown["top"] + shown["height"] + FRACTION,
          f"{what} at scale {places['scale']:.3f}: the window {frame['left']:.0f},"
          f"{frame['top']:.0f} to {right:.0f},{bottom:.0f}, the visible part "
          f"{shown['left']:.0f},{shown['top']:.0f} to {shown['left'] + shown['width']:.0f},"
          f"{shown['top'] + shown['height']:.0f}")
    if width >= WINDOW_ROOM[0] and height >= WINDOW_ROOM[1]:
        check(places["scale"] == 1, f"a screen large enough shows the window at 1:1: "
              f"scale {places['scale']}")


def check_device(name, size, ui_file, address, out, check):
    width, height, ratio = size
    with browser.chromium(width, height, ratio, mobile=True) as driver:
        driver.open(address + "/index.html")
        page = TouchPage(driver, page_check.control_rects(ui_file))
        results = browser.wait_until(driver, lambda d: page.region("results"), "the first figures")
        check(results.startswith(DEFAULT_DPS + "\n"), f"the default figures: {results.splitlines()[0]!r}")

        check_fits(page, width, height, check, "the whole window in view")
        viewport = driver.execute_script(
            "return document.querySelector('meta[name=viewport]').content;")
        check(not re.search(r"user-scalable\s*=\s*(0|no)|maximum-scale", viewport),
              f"the user may zoom: {viewport!r}")
        driver.save_screenshot(out / f"{name}.png")

        # A held button repeats its step, and a loaded machine may hold a tap that long: the
        # buttons are checked by the way they move Dexterity, not by how far.
        page.click_step("seCurrentDex", up=True)
        page.settle()
        raised = page.region("results")
        check(dps(raised) > dps(results), f"a tap on the up button raises Dexterity: "
              f"{raised.splitlines()[0]!r} (one step: {DEXTERITY_8001_DPS!r})")
        page.click_step("seCurrentDex", up=False)
        page.settle()
        check(dps(page.region("results")) < dps(raised),
              f"a tap on the down button lowers it: {page.region('results').splitlines()[0]!r}")

        # A tap past the end of Dexterity's 8000, four Backspaces and 9000 from the keyboard.
        left, top, _, field_height = page.rects["seCurrentDex"]
        page.click_at(left + PAST_THE_TEXT, top + field_height // 2)
        target = page.keyboard_target()
        check(target is not None and target[1] in FIGURES_KEYBOARD,
              f"a tap on the field brings up a keyboard for figures: {target}")
        for _ in range(4):
            page.keyboard_backspace()
        page.keyboard_text("9000")
        page.settle()
        check(page.region("results").startswith(DEXTERITY_9000_DPS + "\n"),
              f"9000 from the soft keyboard: {page.region('results').splitlines()[0]!r}")

        if name in TURNED:
            # The device turned to landscape: the page fits the window to it again.
            turned = TURNED[name]
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": turned[0], "height": turned[1], "deviceScaleFactor": turned[2],
                "mobile": True, "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
            check_fits(page, turned[0], turned[1], check,
                       f"turned to {turned[0]}x{turned[1]}, the whole window in view")
        console = browser.console_lines(driver)
        (out / f"{name}-console.txt").write_text("\n".join(console) + "\n")


def main():
    page_folder, ui_file, out = (pathlib.Path(a) for a in sys.argv[1:4])
    out.mkdir(parents=True, exist_ok=True)
    failures = []
    with browser.served(page_folder) as address:
        for name, size in DEVICES.items():
            device_failures = []

            def check(condition, message):
                print(f"{name} {size[0]}x{size[1]}: " + ("ok    " if condition else "FAIL  ")
                      + message, flush=True)
                if not condition:
                    device_failures.append(message)

            check_device(name, size, ui_file, address, out, check)
            print(f"page check: {'FAILED' if device_failures else 'passed'} on {name} "
                  f"{size[0]}x{size[1]} (Chromium's emulation)", flush=True)
            failures += device_failures
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
