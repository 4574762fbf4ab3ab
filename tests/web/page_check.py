#!/usr/bin/env python3
"""The web page end to end in headless Chromium: the default figures, a typed change, a paste,
both kinds of error box opened and closed, the refused-key beep, and the window's pixels against
the Linux window.

Usage: page_check.py PAGE_FOLDER UNIT1_UI LINUX_WINDOW_PNG OUT_FOLDER

The page's live regions carry the window's results and the open error box's text as the page's
screen readers get them; the checks read them there, and take a picture of the canvas.
"""

import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browser

VIEWPORT = (1100, 800)
WINDOW_SIZE = (667, 483)
# The frame Qt draws around a window on a page: border, and caption bar above.
FRAME_SIDE, FRAME_TOP = 4, 26
# How far in from a spin field's right edge its step buttons are clicked.
STEP_BUTTON_INSET = 6

DEFAULT_DPS = "ScreenDPS: 679995.00"
DEXTERITY_9000_DPS = "ScreenDPS: 763945.00"
DEXTERITY_8001_DPS = "ScreenDPS: 680078.94"
RING1_CC_55 = "Ring 1: Replace CC (losing 6.60% damage)"
# One notch of a mouse wheel towards the user, as Chromium reports it: 100 pixels.
BROWSER_WHEEL_NOTCH = 100
ERROR_TEXT = "gemwright: Ungültige Gleitkommaoperation."
INPUT_ERROR_TEXT = ("gemwright: Ungültiger Eingabewert. Mit der Taste ESC machen Sie die "
                    "Änderungen rückgängig.")


def control_rects(ui_file):
    """Each named control's rectangle (left, top, width, height) in window coordinates, from the
    window's definition."""
    rects = {}

    def walk(element, origin):
        for widget in element.findall("widget"):
            rect = widget.find("property[@name='geometry']/rect")
            x, y, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
            left, top = origin[0] + x, origin[1] + y
            rects[widget.get("name")] = (left, top, w, h)
            walk(widget, (left, top))

    walk(ElementTree.parse(ui_file).getroot().find("widget"), (0, 0))
    return rects


def window_origin(viewport):
    """Where the window's inside starts on the page: the frame is centred as QRect centres."""
    frame = (WINDOW_SIZE[0] + 2 * FRAME_SIDE, WINDOW_SIZE[1] + FRAME_TOP + FRAME_SIDE)
    centre = ((viewport[0] - 1) // 2, (viewport[1] - 1) // 2)
    return (centre[0] - (frame[0] - 1) // 2 + FRAME_SIDE,
            centre[1] - (frame[1] - 1) // 2 + FRAME_TOP)


class Page:
    def __init__(self, driver, rects, origin):
        self.driver = driver
        self.rects = rects
        self.origin = origin

    def region(self, name):
        return self.driver.execute_script(
            f"return document.getElementById('{name}').textContent;")

    def beeps(self):
        return self.driver.execute_script("return globalThis.gemwrightBeeps || 0;")

    def click(self, control):
        left, top, width, height = self.rects[control]
        self.click_at(left + width // 2, top + height // 2)

    def click_at(self, x, y):
        """Clicks the point x, y of the window."""
        actions = ActionChains(self.driver)
        actions.w3c_actions.pointer_action.move_to_location(self.origin[0] + x, self.origin[1] + y)
        actions.w3c_actions.pointer_action.click()
        actions.perform()

    def click_step(self, control, up):
        """Clicks a spin field's up or down button, at the right end of the field."""
        left, top, width, height = self.rects[control]
        self.click_at(left + width - STEP_BUTTON_INSET, top + (height // 4 if up else 3 * height // 4))

    def wheel(self, control, distance):
        """One wheel event over the control, as the browser gets it from a mouse."""
        left, top, width, height = self.rects[control]
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": "mouseWheel", "x": self.origin[0] + left + width // 2,
            "y": self.origin[1] + top + height // 2, "deltaX": 0, "deltaY": distance})

    def type_into(self, control, text):
        """Selects the field's text and types text over it."""
        self.click(control)
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL) \
            .send_keys(text).perform()

    def settle(self):
        """Returns once the program has handled every key sent so far: a letter in the APS field
        is refused with a beep, and keys are handled in order."""
        before = self.beeps()
        self.click("edtCurrentAPS")
        ActionChains(self.driver).send_keys("q").perform()
        browser.wait_until(self.driver, lambda d: self.beeps() > before, "the refused key's beep")

    def window_picture(self, path):
        self.driver.save_screenshot(str(path) + ".page.png")
        crop = f"{WINDOW_SIZE[0]}x{WINDOW_SIZE[1]}+{self.origin[0]}+{self.origin[1]}"
        subprocess.run(["convert", str(path) + ".page.png", "-crop", crop, "+repage",
                        "-alpha", "off", str(path)], check=True)


def differing_pixels(picture, reference, difference, left_out=None):
    """How many pixels differ; left_out (left, top, width, height) is painted over in both
    first."""
    pictures = [str(picture), str(reference)]
    if left_out:
        left, top, width, height = left_out
        cover = ["-fill", "black", "-draw",
                 f"rectangle {left},{top} {left + width - 1},{top + height - 1}"]
        pictures = []
        for number, source in enumerate((picture, reference)):
            covered = f"{difference}.{number}.png"
            subprocess.run(["convert", str(source), *cover, covered], check=True)
            pictures.append(covered)
    result = subprocess.run(["compare", "-metric", "AE", *pictures, str(difference)],
                            capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


def main():
    page_folder, ui_file, linux_window, out = (pathlib.Path(a) for a in sys.argv[1:5])
    out.mkdir(parents=True, exist_ok=True)
    failures = []

    def check(condition, message):
        print(("ok    " if condition else "FAIL  ") + message, flush=True)
        if not condition:
            failures.append(message)

    with browser.served(page_folder) as address, browser.chromium(*VIEWPORT) as driver:
        driver.get(address + "/index.html")
        viewport = driver.execute_script("return [window.innerWidth, window.innerHeight];")
        rects = control_rects(ui_file)
        page = Page(driver, rects, window_origin(viewport))
        check(driver.title == "Demon Hunter Gemwright", f"the page's title: {driver.title!r}")

        results = browser.wait_until(driver, lambda d: page.region("results"), "the first figures")
        check(results.startswith(DEFAULT_DPS + "\n"), f"the default figures: {results!r}")
        default_results = results
        check("Ring 1: Replace Dexterity (losing 6.17% damage)" in results,
              "the default report names the best choice")

        page.window_picture(out / "default.png")
        # The page's window is the active one, so its focused field has a focus frame and a
        # blinking caret, which the Linux picture of an inactive window lacks: that field is
        # counted apart.
        whole = differing_pixels(out / "default.png", linux_window, out / "default-diff.png")
        field = rects["seCurrentDex"]
        focus = (field[0] - 1, field[1] - 1, field[2] + 2, field[3] + 2)
        rest = differing_pixels(out / "default.png", linux_window, out / "default-rest-diff.png",
                                focus)
        check(rest == 0, f"the default window against the Linux window: {rest} pixels differ "
              f"outside the focused field ({whole - rest} in it)")

        page.type_into("seCurrentDex", "9000")
        page.settle()
        results = page.region("results")
        check(results.startswith(DEXTERITY_9000_DPS + "\n"), f"Dexterity 9000: {results.splitlines()[0]!r}")
        check(page.beeps() >= 1, "the refused letter beeped")

        # Ctrl+V takes the browser's clipboard: Dexterity 8000 again, and the default figures.
        written = driver.execute_async_script(
            "const done = arguments[0];"
            "navigator.clipboard.writeText('8000').then(() => done(true), () => done(false));")
        check(written, "the browser's clipboard holds 8000")
        page.click("seCurrentDex")
        ActionChains(driver).key_down(Keys.CONTROL).send_keys("a").send_keys("v") \
            .key_up(Keys.CONTROL).perform()
        page.settle()
        results = page.region("results")
        check(results.startswith(DEFAULT_DPS + "\n"), f"Dexterity 8000 pasted: {results.splitlines()[0]!r}")

        # The step buttons, a CC list chosen from its list with the keys, and one notch of the
        # wheel over the focused list, as Chromium sends it, taking it back by one entry.
        page.click_step("seCurrentDex", up=True)
        page.settle()
        check(page.region("results").startswith(DEXTERITY_8001_DPS + "\n"),
              f"the up button: {page.region('results').splitlines()[0]!r}")
        page.click_step("seCurrentDex", up=False)
        page.settle()
        check(page.region("results") == default_results, "the down button: the default figures")
        page.click("seCCRing1")
        ActionChains(driver).send_keys(Keys.UP).send_keys(Keys.ENTER).perform()
        page.settle()
        check(RING1_CC_55 in page.region("results"), f"CC 5.5 chosen in ring 1's list: "
              f"{page.region('results').splitlines()[3]!r}")
        page.click("seCCRing1")
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        page.wheel("seCCRing1", BROWSER_WHEEL_NOTCH)
        page.settle()
        check(page.region("results") == default_results,
              f"a notch down over the list: back at 6.0 {page.region('results').splitlines()[3]!r}")

        # Weapon damage 0-0 divides zero by zero: one box, the report cut short behind it.
        page.type_into("seCurrentMin", "0")
        page.settle()
        before_box = page.region("results")
        page.type_into("seCurrentMax", "0")
        alert = browser.wait_until(driver, lambda d: page.region("alert"), "the error box")
        check(alert == ERROR_TEXT, f"the error box's text: {alert!r}")
        page.window_picture(out / "error-box.png")
        check(len(page.region("results").splitlines()) == 3,
              f"the report stops behind the box: {page.region('results')!r}")
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        browser.wait_until(driver, lambda d: not page.region("alert"), "the error box to close")
        check(True, "OK closes the error box")

        page.type_into("seCurrentMax", "2500")
        page.settle()
        results = page.region("results")
        page.window_picture(out / "after-box.png")
        check(results == before_box,
              f"back at 0-2500 after the box, the figures of 0-2500: {results!r}")

        # An unfinished APS left with Tab: the field's own box. Once Enter has closed it the
        # keyboard is the window's again, so Escape, with no click between, takes the field back
        # to its last whole value and the figures with it.
        page.type_into("edtCurrentAPS", Keys.DELETE + "1" + Keys.TAB)
        alert = browser.wait_until(driver, lambda d: page.region("alert"), "the input error box")
        check(alert == INPUT_ERROR_TEXT, f"the input error box's text: {alert!r}")
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        browser.wait_until(driver, lambda d: not page.region("alert"), "the input error box to close")
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        page.settle()
        page.window_picture(out / "after-escape.png")
        check(page.region("results") == before_box,
              "Escape after the input error box takes APS and the figures back: "
              f"{page.region('results').splitlines()[0]!r}")

        console = browser.console_lines(driver)
        (out / "console.txt").write_text("\n".join(console) + "\n")
        check(not any("Application exit" in line or "RuntimeError" in line for line in console),
              "the console shows no crash")

    print(f"page check: {'FAILED' if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
