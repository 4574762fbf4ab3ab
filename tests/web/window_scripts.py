"""The window's event scripts (tests/scripts/window_scripts.txt) played on the page through real
WebDriver input: each script from a freshly opened page, each expectation checked as the user
sees it. The model's tests and the Qt window's play the same file
(tests/rules/form_model_scripts_test.cpp, tests/ui/window_scripts_test.cpp)."""

import browser
from browser import BACKSPACE, CONTROL, DELETE, DOWN, END, ENTER, ESCAPE, HOME, TAB, UP

KEYS = {"Up": UP, "Down": DOWN, "Enter": ENTER, "Escape": ESCAPE, "Backspace": BACKSPACE,
        "Delete": DELETE, "Home": HOME, "End": END, "Tab": TAB, "SelectAll": (CONTROL, "a")}
# One notch of a common mouse wheel, in CSS pixels.
WHEEL_NOTCH_PX = 100
START = "script: "


def read_scripts(path):
    """[(name, [(line number, words, text after the first words)])] from the file."""
    scripts = []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if raw.startswith(START):
            scripts.append((raw[len(START):], []))
        elif raw.startswith(" ") and raw.strip() and not raw.startswith("#") and scripts:
            scripts[-1][1].append((number, raw.split()))
    return scripts


def rest(words, taken):
    return " ".join(words[taken:])


def pointer(page, selector, *presses):
    """The pointer moved to the element's centre, then the button pressed or let go."""
    x, y = page.centre(selector)
    page.perform(browser.pointer_actions(x, y, page.pointer, presses))


def step(page, words):
    verb = words[0]
    if verb == "click":
        page.click(f"#{words[1]}")
    elif verb == "key":
        page.keys(KEYS[words[1]])
    elif verb == "type":
        page.keys(rest(words, 1))
    elif verb == "paste":
        # The text copied to the clipboard from a text box outside the window, as a user copies
        # it from elsewhere, then pasted into the field with the keyboard.
        field = page.focused()
        page.js("const box = document.createElement('textarea'); box.id = 'copied';"
                "box.value = arguments[0]; document.body.append(box); box.focus(); box.select();",
                rest(words, 1))
        page.keys((CONTROL, "c"))
        page.js("document.getElementById('copied').remove();"
                "document.getElementById(arguments[0]).focus();", field)
        page.settle()
        page.keys((CONTROL, "v"))
    elif verb == "step":
        page.click(f"#{words[1]} ~ .step-{words[2]}")
    elif verb == "hold":
        pointer(page, f"#{words[1]} ~ .step-{words[2]}", "pointerDown")
        page.hold = f"#{words[1]} ~ .step-{words[2]}"
    elif verb == "release":
        pointer(page, page.hold, "pointerUp")
    elif verb == "wheel":
        page.js("document.getElementById(arguments[0]).dispatchEvent(new WheelEvent('wheel', "
                "{deltaY: arguments[1], deltaMode: 0, bubbles: true, cancelable: true}));",
                words[1], -WHEEL_NOTCH_PX * int(words[2]))
        page.settle()
    elif verb == "ok":
        page.keys(ENTER)
    else:
        raise ValueError(f"no step {verb}")


def seen(page, words):
    """(what the user sees, what the script expects) for an expectation."""
    what = words[1]
    if what == "box":
        box = page.box()
        return (box["text"] if box["open"] else "none"), rest(words, 2)
    if what == "beeps":
        return page.beeps(), int(words[2])
    name = words[2]
    if what == "field":
        return page.value(name), rest(words, 3)
    if what == "focus":
        return ("(the box)" if page.box_open() else page.focused()), name
    if what == "caption":
        return page.js("return document.getElementById(arguments[0]).textContent.trim();",
                       name), rest(words, 3)
    if what == "chosen":
        return page.read(name)["selectedIndex"], int(words[3])
    if what == "checked":
        return page.read(name)["checked"], words[3] == "yes"
    raise ValueError(f"nothing to expect of {what}")


def play(driver, page, address, scripts_path, check):
    for name, lines in read_scripts(scripts_path):
        driver.open(address + "/index.html")
        page.wait_until_ready()
        wrong = []
        for number, words in lines:
            if words[0] == "expect":
                shown, expected = seen(page, words)
                if shown != expected:
                    wrong.append(f"line {number}: {rest(words, 1)!r}, the page shows {shown!r}")
            else:
                step(page, words)
        check(not wrong, f"script: {name}" + (f": {wrong}" if wrong else ""))
