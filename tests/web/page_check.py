#!/usr/bin/env python3
"""The web page end to end in one browser engine: the default figures, a typed change, a paste,
the step buttons, a CC list and the wheel, both kinds of error box opened and closed, the
refused-key beep, and the window's pixels against the Linux window.

Usage: page_check.py [--engine chromium|firefox|webkit] PAGE_FOLDER UNIT1_UI LINUX_WINDOW_PNG OUT_FOLDER

Chromium unless --engine names another; Firefox and WebKit draw on the X display in DISPLAY.
The page's live regions carry the window's results and the open error box's text as the page's
screen readers get them; the checks read them there, and take a picture of the canvas. Every
engine gets the same clicks, keys and wheel turns (W3C input actions).
"""

import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import browser
from browser import CONTROL, DELETE, ENTER, ESCAPE, TAB, UP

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
    """The window in a page, driven through any engine: clicks, keys and the wheel go where the
    window's controls are."""

    def __init__(self, driver, rects, origin, pointer="mouse"):
        self.driver = driver
        self.rects = rects
        self.origin = origin
        self.pointer = pointer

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
        self.driver.perform(browser.pointer_click(self.origin[0] + x, self.origin[1] + y,
                                                  self.pointer))

    def click_step(self, control, up):
        """Clicks a spin field's up or down button, at the right end of the field."""
        left, top, width, height = self.rects[control]
        self.click_at(left + width - STEP_BUTTON_INSET, top + (height // 4 if up else 3 * height // 4))

    def wheel(self, control, distance):
        """One wheel event over the control, as the browser gets it from a mouse."""
        left, top, width, height = self.rects[control]
        self.driver.perform(browser.wheel(self.origin[0] + left + width // 2,
                                          self.origin[1] + top + height // 2, distance))

    def keys(self, *parts):
        self.driver.perform(browser.keys(*parts))

    def type_into(self, control, text):
        """Selects the field's text and types text over it."""
        self.click(control)
        self.keys((CONTROL, "a"), text)

    def settle(self):
        """Returns once the program has handled every key sent so far: a letter in the APS field
        is refused with a beep, and keys are handled in order. An error box that opened instead
        takes the letter, and fails the check at once."""
        before = self.beeps()
        self.click("edtCurrentAPS")
        self.check_keyboard()
        self.keys("q")
        self.wait_for_beep(before)

    # The element the page's keys go to: the window's canvas.
    keyboard_element = "screen"

    def check_keyboard(self):
        """Fails at once where the page's keys would go nowhere, not to the window."""
        focused = self.driver.execute_script("return document.activeElement.id;")
        if focused != self.keyboard_element:
            raise AssertionError(f"the keys would go to {focused or 'the page'!r}, "
                                 f"not to {self.keyboard_element!r}")

    def wait_for_beep(self, before):
        box = browser.wait_until(self.driver, lambda d: self.beeps() > before or self.region("alert"),
                                 "the refused key's beep")
        if box is not True:
            raise AssertionError(f"an error box opened: {box}")

    def copy(self, text):
        """Puts text on the browser's clipboard as a user would: selected in a text box of the
        page and copied with Ctrl+C. No engine needs a permission for that. The box goes again
        and the keyboard goes back where it was (the window's canvas takes no focus from a
        click)."""
        self.driver.execute_script(
            "const box = document.createElement('textarea');"
            "globalThis.focusedBeforeCopy = document.activeElement;"
            "box.id = 'copied'; box.value = arguments[0];"
            "box.style.position = 'fixed'; box.style.left = '0'; box.style.top = '0';"
            "document.body.appendChild(box); box.focus(); box.select();", text)
        self.keys((CONTROL, "c"))
        self.driver.execute_script(
            "document.getElementById('copied').remove();"
            "globalThis.focusedBeforeCopy.focus();")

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


def default_window(page, check, out, linux_window):
    """The page's first figures, and the window's pixels against the Linux window's picture."""
    driver = page.driver
    check(driver.title == "Demon Hunter Gemwright", f"the page's title: {driver.title!r}")
    results = browser.wait_until(driver, lambda d: page.region("results"), "the first figures")
    check(results.startswith(DEFAULT_DPS + "\n"), f"the default figures: {results!r}")
    check("Ring 1: Replace Dexterity (losing 6.17% damage)" in results,
          "the default report names the best choice")

    page.window_picture(out / "default.png")
    # The page's window is the active one, so its focused field has a focus frame and a
    # blinking caret, which the Linux picture of an inactive window lacks: that field is
    # counted apart.
    whole = differing_pixels(out / "default.png", linux_window, out / "default-diff.png")
    field = page.rects["seCurrentDex"]
    focus = (field[0] - 1, field[1] - 1, field[2] + 2, field[3] + 2)
    rest = differing_pixels(out / "default.png", linux_window, out / "default-rest-diff.png", focus)
    check(rest == 0, f"the default window against the Linux window: {rest} pixels differ "
          f"outside the focused field ({whole - rest} in it)")
    return results


def typing_and_paste(page, check, default_results):
    """A typed change with a refused key's beep, and Ctrl+V from the browser's clipboard."""
    page.type_into("seCurrentDex", "9000")
    page.settle()
    results = page.region("results")
    check(results.startswith(DEXTERITY_9000_DPS + "\n"), f"Dexterity 9000: {results.splitlines()[0]!r}")
    check(page.beeps() >= 1, "the refused letter beeped")

    # Dexterity 8000 again from the clipboard, and the default figures.
    page.copy("8000")
    page.click("seCurrentDex")
    page.keys((CONTROL, "a"), (CONTROL, "v"))
    page.settle()
    results = page.region("results")
    check(results == default_results, f"Dexterity 8000 pasted: {results.splitlines()[0]!r}")
    if results != default_results:
        # Typed back, so that the checks after this one start from the default figures.
        page.type_into("seCurrentDex", "8000")
        page.settle()


def steps_and_lists(page, check, default_results):
    """The step buttons, a CC list chosen from its list with the keys, and one notch of the
    wheel over the focused list, taking it back by one entry."""
    page.click_step("seCurrentDex", up=True)
    page.settle()
    check(page.region("results").startswith(DEXTERITY_8001_DPS + "\n"),
          f"the up button: {page.region('results').splitlines()[0]!r}")
    page.click_step("seCurrentDex", up=False)
    page.settle()
    check(page.region("results") == default_results, "the down button: the default figures")
    page.click("seCCRing1")
    page.keys(UP, ENTER)
    page.settle()
    check(RING1_CC_55 in page.region("results"), f"CC 5.5 chosen in ring 1's list: "
          f"{page.region('results').splitlines()[3]!r}")
    page.click("seCCRing1")
    page.keys(ESCAPE)
    page.wheel("seCCRing1", BROWSER_WHEEL_NOTCH)
    page.settle()
    check(page.region("results") == default_results,
          f"a notch down over the list: back at 6.0 {page.region('results').splitlines()[3]!r}")


def error_boxes(page, check, out):
    """Both kinds of error box, opened and closed, and the window's keyboard after them."""
    driver = page.driver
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
    page.keys(ENTER)
    browser.wait_until(driver, lambda d: not page.region("alert"), "the error box to close")
    check(True, "OK closes the error box")

    page.type_into("seCurrentMax", "2500")
    page.settle()
    results = page.region("results")
    page.window_picture(out / "after-box.png")
    check(results == before_box, f"back at 0-2500 after the box, the figures of 0-2500: {results!r}")

    # An unfinished APS left with Tab: the field's own box. Once Enter has closed it the
    # keyboard is the window's again, so Escape, with no click between, takes the field back
    # to its last whole value and the figures with it.
    page.type_into("edtCurrentAPS", DELETE + "1" + TAB)
    alert = browser.wait_until(driver, lambda d: page.region("alert"), "the input error box")
    check(alert == INPUT_ERROR_TEXT, f"the input error box's text: {alert!r}")
    page.keys(ENTER)
    browser.wait_until(driver, lambda d: not page.region("alert"), "the input error box to close")
    page.keys(ESCAPE)
    page.settle()
    page.window_picture(out / "after-escape.png")
    check(page.region("results") == before_box,
          "Escape after the input error box takes APS and the figures back: "
          f"{page.region('results').splitlines()[0]!r}")


def main():
    arguments = sys.argv[1:]
    engine = "chromium"
    if arguments[:1] == ["--engine"]:
        engine, arguments = arguments[1], arguments[2:]
    page_folder, ui_file, linux_window, out = (pathlib.Path(a) for a in arguments[:4])
    out.mkdir(parents=True, exist_ok=True)
    failures = []

    def check(condition, message):
        print(f"{engine}: " + ("ok    " if condition else "FAIL  ") + message, flush=True)
        if not condition:
            failures.append(message)

    with browser.served(page_folder, browser.first_script(engine)) as address, \
            browser.engine(engine, *VIEWPORT) as driver:
        driver.open(address + "/index.html")
        viewport = driver.execute_script("return [window.innerWidth, window.innerHeight];")
        page = Page(driver, control_rects(ui_file), window_origin(viewport))
        default_results = default_window(page, check, out, linux_window)
        typing_and_paste(page, check, default_results)
        steps_and_lists(page, check, default_results)
        error_boxes(page, check, out)

        console = browser.console_lines(driver)
        (out / "console.txt").write_text("\n".join(console) + "\n")
        check(not any("Application exit" in line or "RuntimeError" in line for line in console),
              "the console shows no crash")

    print(f"page check: {'FAILED' if failures else 'passed'} in {engine}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
