#!/usr/bin/env python3
"""The page of the browser's own elements over the window's rules (web/), end to end in one
browser engine, with no breach of its Content-Security-Policy; in Chromium also axe-core's
audit, the accessibility tree, the maskable icon, the page opened again offline from its service
worker and updated to a new release (tests/web/release_update.py), and with --devices phones
and a tablet in the device emulation (from 280 px, and with 200 % text) and a screen with a
mouse at many widths, each with the widest figures in every field.

Usage: rules_page_check.py [--engine chromium|firefox|webkit] [--devices]
                           SITE_FOLDER UNIT1_UI OUT_FOLDER

Chromium unless --engine names another; Firefox and WebKit on the X display in DISPLAY (or a
private Xvfb), where Firefox's window is made active with one click of xdotool's on the page's
background. --devices runs the checks of phones and a tablet too (Chromium only). The file
GEMWRIGHT_AXE_JS names is axe-core's axe.min.js, which Chromium's run needs.

Each control is found by its id, which is its name in the window's definition, and its
captions and defaults are compared with the window's Designer file, read here on its own. The
figures are the window's (tests/web/page_check.py), and the page's first rendering, as served
before any script ran, must show the same start-up as the live page. Every engine gets the same
clicks and keys as W3C input actions; after each, the check waits for the page's next turns of
zero-delay timers, with no time limit, and then reads the page.
"""

import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import urllib.request
import xml.etree.ElementTree as ElementTree

import browser
import release_update
import window_scripts
from browser import CONTROL, DOWN, ENTER, ESCAPE, HOME, TAB, UP
from page_check import DEFAULT_DPS, DEXTERITY_8001_DPS, DEXTERITY_9000_DPS, RING1_CC_55

VIEWPORT = (1100, 800)
# The window's event scripts, which the model's tests play too.
SCRIPTS = pathlib.Path(__file__).resolve().parents[1] / "scripts" / "window_scripts.txt"
# The smallest box a finger can hit, in CSS pixels, and what a layout's rounding may take off.
TAP_TARGET = 44
FRACTION = 0.01
# Below this the phone's browsers zoom in on a focused field.
FIELD_FONT_PX = 16

ERROR_CAPTION = "gemwright"
INVALID_OPERATION = "Ungültige Gleitkommaoperation."
INPUT_ERROR = ("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen "
               "rückgängig.")
BEST_CHOICE_LINE = "Ring 1: Replace Dexterity (losing 6.17% damage)"
# With weapon damage 0 to 0 the report stops after its first two lines.
REPORT_LINES_BEFORE_THE_ERROR = 2
# Where the caret goes after the failed check of 1.4__: on the first blank required position.
APS_FIRST_BLANK = 3

# The state the start-up leaves: all three sockets wanted, the Min-Max boxes and Ring 2's
# Elemental box unchecked.
DISABLED_AT_START = {"seMinRing1", "seMaxRing1", "seElementalRing2", "seMinRing2", "seMaxRing2",
                     "seMinRing3", "seMaxRing3"}
HIDDEN_AT_START = {"lblChangeMinMax1", "lblChangeElemental2", "lblChangeMinMax2",
                   "lblChangeMinMax3"}
# Ring 2's controls that its socket box switches.
RING2_FIELDS = ["seDexRing2", "seCCRing2", "seCDRing2", "seElementalRing2", "seMinRing2",
                "seMaxRing2"]
RING2_BOXES = ["cbDexRing2", "cbCCRing2", "cbCDRing2", "cbElementalRing2", "cbMinMaxRing2"]
RING2_LOSSES = ["lblChangeDex2", "lblChangeCC2", "lblChangeCD2", "lblChangeElemental2",
                "lblChangeMinMax2"]
# Labels whose text the recalculation writes.
COMPUTED_LABELS = re.compile(r"^lblChange|^lblSreenDPS$")


def designer_controls(ui_file):
    """Each control of the Designer file by name: its class and the properties the page shows,
    and the tab order."""
    root = ElementTree.parse(ui_file).getroot()
    controls = {}

    def text_of(widget, name):
        node = widget.find(f"property[@name='{name}']/string")
        return node.text or "" if node is not None else None

    def number_of(widget, name):
        node = widget.find(f"property[@name='{name}']/number")
        return int(node.text) if node is not None else None

    for widget in root.iter("widget"):
        checked = widget.find("property[@name='checked']/bool")
        controls[widget.get("name")] = {
            "class": widget.get("class"),
            "text": text_of(widget, "text"),
            "title": text_of(widget, "title") or text_of(widget, "windowTitle"),
            "accessibleName": text_of(widget, "accessibleName"),
            "value": number_of(widget, "Value"),
            "maskText": text_of(widget, "Text"),
            "currentIndex": number_of(widget, "currentIndex"),
            "items": [item.find("property/string").text for item in widget.findall("item")],
            "checked": checked is not None and checked.text == "true",
            "pixmap": widget.find("property[@name='pixmap']") is not None,
            "accessibleDescription": text_of(widget, "accessibleDescription"),
            "buddy": (widget.findtext("property[@name='buddy']/cstring") or None),
        }
    tab_order = [stop.text for stop in root.iter("tabstop")]
    return controls, tab_order


# What the page shows of each kind of control, read in the page.
READ_CONTROL = """
const element = document.getElementById(arguments[0]);
if (!element) return null;
const label = document.querySelector(`label[for="${element.id}"]:not([id])`);
const legend = element.tagName === "FIELDSET" ? element.querySelector("legend") : null;
return {
  tag: element.tagName.toLowerCase(), type: element.type || "", text: element.textContent,
  value: element.value === undefined ? null : element.value,
  label: label ? label.textContent : null, legend: legend ? legend.textContent : null,
  checked: !!element.checked, disabled: !!element.disabled, hidden: element.hidden,
  options: element.options ? [...element.options].map(o => o.textContent) : null,
  selectedIndex: element.selectedIndex === undefined ? null : element.selectedIndex,
  name: element.getAttribute("aria-label"),
};
"""

# Per Designer class: what the page's element must be and show, from the Designer's control.
DEFAULTS = {
    "QGroupBox": lambda d, p: (p["tag"] == "fieldset" and p["legend"] == d["title"],
                               f"a fieldset with the legend {d['title']!r}"),
    "QLabel": lambda d, p: (d["pixmap"] and p["tag"] == "img" or p["text"] == d["text"],
                            "the picture" if d["pixmap"] else f"the caption {d['text']!r}"),
    "QCheckBox": lambda d, p: (p["type"] == "checkbox" and p["label"] == d["text"]
                               and p["checked"] == d["checked"]
                               and p["name"] == d["accessibleName"],
                               f"a check box {d['text']!r}, {'' if d['checked'] else 'un'}checked"),
    "QComboBox": lambda d, p: (p["tag"] == "select" and p["options"] == d["items"]
                               and p["selectedIndex"] == d["currentIndex"]
                               and p["name"] == d["accessibleName"],
                               f"a list {d['items']} on entry {d['currentIndex']}"),
    "TSpinEdit": lambda d, p: (p["type"] == "text" and p["value"] == str(d["value"])
                               and p["name"] == d["accessibleName"],
                               f"a text field with {d['value']}"),
    "TMaskEdit": lambda d, p: (p["type"] == "text" and p["value"] == d["maskText"]
                               and p["name"] == d["accessibleName"],
                               f"a text field with {d['maskText']!r}"),
    "QPlainTextEdit": lambda d, p: (p["tag"] == "pre" and p["name"] == d["accessibleName"],
                                    "a read-only text block"),
}


class RulesPage:
    """The page driven through any engine: clicks, taps and keys at the controls."""

    def __init__(self, driver, pointer="mouse"):
        self.driver = driver
        self.pointer = pointer

    def js(self, body, *args):
        return self.driver.execute_script(body, *args)

    def settle(self):
        """Returns once the page has run what the input sent so far queued for its next turns."""
        self.driver.wait_for_program()

    def perform(self, *sources):
        self.driver.perform(*sources)
        self.settle()

    def centre(self, selector):
        """The centre of the element in viewport pixels, brought into view first."""
        return self.js("const e = document.querySelector(arguments[0]);"
                       "e.scrollIntoView({block: 'center', inline: 'center'});"
                       "const r = e.getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];", selector)

    def click(self, selector):
        x, y = self.centre(selector)
        self.perform(browser.pointer_click(x, y, self.pointer))

    def click_control(self, name):
        self.click(f"#{name}")

    def keys(self, *parts):
        self.perform(browser.keys(*parts))

    def type_into(self, name, text):
        """Clicks into the field, selects its text and types text over it."""
        self.click_control(name)
        self.keys((CONTROL, "a"), text)

    def value(self, name):
        return self.js("return document.getElementById(arguments[0]).value;", name)

    def dps(self):
        return self.js("return document.getElementById('lblSreenDPS').textContent;")

    def report(self):
        return self.js("return document.getElementById('MemoResult').textContent;")

    def beeps(self):
        return self.js("return window.gemwrightBeeps;")

    def focused(self):
        return self.js("return document.activeElement ? document.activeElement.id : '';")

    def read(self, name):
        return self.js(READ_CONTROL, name)

    def box_open(self):
        return self.js("return document.getElementById('errorBox').open;")

    def box(self):
        return self.js("const b = document.getElementById('errorBox');"
                       "return {open: b.open, role: b.getAttribute('role'),"
                       " caption: document.getElementById('errorBoxCaption').textContent,"
                       " text: document.getElementById('errorBoxText').textContent};")

    def wait_until_ready(self):
        browser.wait_until(self.driver, lambda d: self.js(
            "return document.documentElement.dataset.ready === 'true';"), "the page's module")


# A point of the page's own background, in viewport pixels, away from every control.
BACKGROUND_POINT = (4, 4)


def activate_firefox(driver):
    """Firefox fires no focus events at all while its window is not the active one, which on a
    display without a window manager it never becomes by itself (document.hasFocus() stays
    false); a real click of the X server's on the page's background makes it active, as a
    user's first click would."""
    if not shutil.which("xdotool"):
        raise RuntimeError("Firefox's window needs xdotool to become active on this display")
    left, top = driver.execute_script("return [mozInnerScreenX, mozInnerScreenY];")
    subprocess.run(["xdotool", "mousemove", str(round(left + BACKGROUND_POINT[0])),
                    str(round(top + BACKGROUND_POINT[1])), "click", "1"], check=True)
    browser.wait_until(driver, lambda d: d.execute_script("return document.hasFocus();"),
                       "Firefox's window to become active")


def first_rendering(address):
    """The page as served, before any script ran."""
    with urllib.request.urlopen(address + "/index.html") as answer:
        return answer.read().decode()


def defaults(page, ui_file, address, check):
    """Every control of the window with its id, caption and default; the start-up's figures,
    enabled and shown states; the same already in the page as served; the tab order."""
    controls, tab_order = designer_controls(ui_file)
    check(page.js("return document.title;") == controls["QorGemwrightMainForm"]["title"],
          f"the page's title is the window's caption: {page.js('return document.title;')!r}")
    for name, designer in controls.items():
        if name == "QorGemwrightMainForm":
            continue
        shown = page.read(name)
        if shown is None:
            check(False, f"{name}: no element with this id")
            continue
        if designer["class"] == "QLabel" and COMPUTED_LABELS.match(name):
            continue
        passed, what = DEFAULTS[designer["class"]](designer, shown)
        check(passed, f"{name}: {what} (the page shows {shown})")

    dps, report = page.dps(), page.report()
    check(dps == DEFAULT_DPS, f"the default ScreenDPS: {dps!r}")
    check(BEST_CHOICE_LINE in report.splitlines(), f"the default report names the best choice: "
          f"{report!r}")
    check(all(re.fullmatch(r"-\d+\.\d\d%", page.read(label)["text"])
              for label in controls if label.startswith("lblChange")),
          "every loss label, shown or hidden, holds a computed loss")
    disabled = {name for name in controls if page.read(name)["disabled"]}
    hidden = {name for name in controls if page.read(name)["hidden"]}
    check(disabled == DISABLED_AT_START,
          f"the fields open at the start: disabled {sorted(disabled)}")
    check(hidden == HIDDEN_AT_START, f"the loss labels shown at the start: hidden {sorted(hidden)}")

    served = first_rendering(address)
    check(DEFAULT_DPS in served and all(line in served for line in report.splitlines()),
          "the page as served already shows the start-up's ScreenDPS and report")
    for name in DISABLED_AT_START | HIDDEN_AT_START:
        tag = re.search(rf'<[^>]*id="{name}"[^>]*>', served)
        check(tag and re.search(r"\s(disabled|hidden)(\s|>|$)", tag.group(0)),
              f"{name} is closed in the page as served: {tag and tag.group(0)!r}")

    # Tab visits the window's tab stops that are open, in the window's order.
    tabbable = page.js(
        "return [...document.querySelectorAll('input, select, button, [tabindex]')]"
        ".filter(e => e.tabIndex >= 0 && !e.disabled && !e.closest('dialog, [hidden]'))"
        ".map(e => e.id);")
    expected = [name for name in tab_order if name not in DISABLED_AT_START]
    check(tabbable == expected, f"the tab order is the window's: {tabbable}")
    return report


def typing(page, check, default_report):
    """A typed figure recalculates, a letter is refused with a beep, the arrow keys and the step
    buttons step."""
    page.type_into("seCurrentDex", "9000")
    check(page.dps() == DEXTERITY_9000_DPS, f"Dexterity 9000 typed: {page.dps()!r}")
    beeps = page.beeps()
    page.keys("q")
    check(page.beeps() == beeps + 1 and page.value("seCurrentDex") == "9000",
          f"a letter is refused with one beep: {page.value('seCurrentDex')!r}, "
          f"{page.beeps() - beeps} beeps")

    # Cut leaves the field empty, which holds the figures back; the copy pastes back in.
    page.keys((CONTROL, "a"), (CONTROL, "x"))
    check(page.value("seCurrentDex") == "" and page.dps() == DEXTERITY_9000_DPS,
          f"cut empties the field and holds the figures: {page.value('seCurrentDex')!r}, "
          f"{page.dps()!r}")
    page.keys("8000")
    check(page.dps() == DEFAULT_DPS, f"8000 typed into the empty field: {page.dps()!r}")
    page.keys((CONTROL, "a"), (CONTROL, "v"))
    check(page.value("seCurrentDex") == "9000" and page.dps() == DEXTERITY_9000_DPS,
          f"the cut 9000 pasted over it: {page.value('seCurrentDex')!r}, {page.dps()!r}")

    page.keys((CONTROL, "a"), "8000", UP)
    check(page.value("seCurrentDex") == "8001" and page.dps() == DEXTERITY_8001_DPS,
          f"the Up arrow steps: {page.value('seCurrentDex')!r}, {page.dps()!r}")
    page.keys(DOWN)
    check(page.value("seCurrentDex") == "8000" and page.report() == default_report,
          f"the Down arrow steps back: {page.value('seCurrentDex')!r}")

    # A held button repeats its step, and a loaded machine may hold a click that long: the
    # buttons are checked by the way they move the field.
    page.click("#seCurrentDex ~ .step-up")
    raised = int(page.value("seCurrentDex"))
    check(raised > 8000 and page.focused() == "seCurrentDex",
          f"the up button raises Dexterity and leaves the focus in it: {raised}")
    page.click("#seCurrentDex ~ .step-down")
    check(int(page.value("seCurrentDex")) < raised,
          f"the down button lowers it: {page.value('seCurrentDex')!r}")
    page.type_into("seCurrentDex", "8000")
    check(page.report() == default_report, "Dexterity 8000 again: the default report")


# How assistive technology finds each kind of control's name and description, read in the page.
READ_NAMES = """
const text = (ids) => (ids || "").split(/\\s+/).filter(Boolean)
  .map(id => { const e = document.getElementById(id); return e ? e.textContent : null; });
return [...document.querySelectorAll("[id]")].map(e => ({
  id: e.id, tag: e.tagName.toLowerCase(), name: e.getAttribute("aria-label"),
  for: e.getAttribute("for"), describedBy: text(e.getAttribute("aria-describedby")),
  live: e.getAttribute("aria-live"), role: e.getAttribute("role"),
  text: e.textContent,
}));
"""
# Regions a screen reader announces by themselves when they change.
LIVE_REGIONS = """
return [...document.querySelectorAll(
    '[aria-live], [role=status], [role=log], [role=alert], output')]
  .filter(e => e.getAttribute('aria-live') !== 'off').map(e => e.id);
"""
# Counts the changes of the live region from here on, each as the browser reports it.
COUNT_ANNOUNCEMENTS = """
window.announcements = 0;
new MutationObserver(records => { window.announcements += records.length; })
  .observe(document.getElementById('announcement'),
           {childList: true, characterData: true, subtree: true});
"""


def accessible_names(page, ui_file, check, default_report):
    """Each caption labels the field the window's definition names as its buddy, every field and
    computed figure has the definition's accessible name, each roll is described by its loss's
    figure, the report by the definition's description; a recalculation is announced once,
    whole, and the error box is an alert dialog with its caption and text."""
    controls, _ = designer_controls(ui_file)
    shown = {e["id"]: e for e in page.js(READ_NAMES)}
    for name, designer in controls.items():
        element = shown.get(name)
        if element is None:
            continue
        if designer["buddy"]:
            check(element["tag"] == "label" and element["for"] == designer["buddy"],
                  f"{name} labels {designer['buddy']}: {element}")
        elif designer["class"] == "QLabel" and designer["pixmap"]:
            # The picture only decorates: screen readers pass it by.
            check(element["tag"] == "img" and page.js(
                "return document.getElementById(arguments[0]).getAttribute('alt');", name) == "",
                  f"{name} is a picture screen readers pass by: {element}")
        elif designer["class"] == "QLabel" and designer["accessibleName"]:
            check(element["name"] == designer["accessibleName"] and element["live"] == "off",
                  f"{name} is named {designer['accessibleName']!r} and changes quietly: {element}")
        elif designer["class"] in ("TSpinEdit", "TMaskEdit", "QComboBox", "QCheckBox"):
            check(element["name"] == designer["accessibleName"] and element["name"],
                  f"{name} is named {designer['accessibleName']!r}: {element['name']!r}")
        if designer["accessibleDescription"]:
            check(element["describedBy"] == [designer["accessibleDescription"]],
                  f"{name} is described as {designer['accessibleDescription']!r}: "
                  f"{element['describedBy']}")
    # A roll's field is described by its loss (the Min-Max row's two fields by the one loss).
    for field in [n for n, d in controls.items() if d["class"] in ("TSpinEdit", "QComboBox")
                  and re.search(r"Ring\d$", n)]:
        loss = re.sub(r"^se(Min|Max)?(\w*?)Ring(\d)$",
                      lambda m: f"lblChange{m.group(2) or 'MinMax'}{m.group(3)}", field)
        check(shown[field]["describedBy"] == [shown[loss]["text"]],
              f"{field} is described by {loss}'s figure {shown[loss]['text']!r}: "
              f"{shown[field]['describedBy']}")

    live = page.js(LIVE_REGIONS)
    check(live == ["status", "announcement"],
          f"only the page's notice and the recalculation's announcement are live regions: {live}")
    page.js(COUNT_ANNOUNCEMENTS)
    page.js("document.getElementById('seCurrentDex').focus();")
    page.keys(UP)
    said = page.js("return [window.announcements,"
                   " document.getElementById('announcement').textContent];")
    check(said[0] == 1 and said[1].startswith(DEXTERITY_8001_DPS + "\n")
          and BEST_CHOICE_LINE.split(" (")[0] in said[1] and "---" not in said[1],
          f"one step of Dexterity is announced once, ScreenDPS and the report: {said}")
    page.keys(DOWN)
    check(page.report() == default_report, "stepped back: the default report")
    box = page.js("const b = document.getElementById('errorBox'), text = id =>"
                  " document.getElementById(b.getAttribute(id)).id;"
                  "return [b.getAttribute('role'), text('aria-labelledby'),"
                  " text('aria-describedby')];")
    check(box == ["alertdialog", "errorBoxCaption", "errorBoxText"],
          f"the error box is an alert dialog named by its caption, described by its text: {box}")


def lists_and_boxes(page, check, default_report):
    """A CC list's other entry chosen with the keys, and Ring 2's socket box off and on."""
    page.js("document.getElementById('seCCRing1').focus();")
    page.keys(UP)
    ring1 = [line for line in page.report().splitlines() if line.startswith("Ring 1")]
    check(page.read("seCCRing1")["selectedIndex"] == 3 and ring1 == [RING1_CC_55],
          f"CC 5.5 chosen in Ring 1's list: {ring1}")
    page.keys(DOWN)
    check(page.report() == default_report, "back at 6.0: the default report")
    # The wheel over the focused list turns it a notch an entry, as the window's does.
    wheel = ("document.getElementById('seCCRing1').dispatchEvent(new WheelEvent('wheel', "
             "{deltaY: arguments[0], deltaMode: 0, bubbles: true, cancelable: true}));")
    page.js(wheel, -100)
    page.settle()
    check(page.read("seCCRing1")["selectedIndex"] == 3 and
          [line for line in page.report().splitlines() if line.startswith("Ring 1")] ==
          [RING1_CC_55], "a wheel notch up over the focused list chooses CC 5.5")
    page.js(wheel, 50)
    page.js(wheel, 50)
    page.settle()
    check(page.report() == default_report, "two half notches down: back at 6.0")

    ring2 = RING2_FIELDS + RING2_BOXES + RING2_LOSSES
    before = {name: page.read(name) for name in ring2}
    page.click_control("cbSocketRing2")
    after = {name: page.read(name) for name in ring2}
    check(not page.read("cbSocketRing2")["checked"], "Ring 2's socket box unchecked")
    check(all(after[name]["disabled"] for name in RING2_FIELDS + RING2_BOXES),
          "its six fields and five roll boxes are closed")
    check(all(after[name]["checked"] == before[name]["checked"] for name in RING2_BOXES),
          "its roll boxes keep their checks")
    check(all(after[name]["hidden"] for name in RING2_LOSSES), "its five loss labels are hidden")
    check(page.js("return [...document.querySelectorAll('#grpRing2 .step')]"
                  ".every(b => b.disabled);"), "its step buttons are closed with their fields")
    check(page.report() != default_report, "the report follows")
    page.click_control("cbSocketRing2")
    restored = {name: page.read(name) for name in ring2}
    check(restored == before and page.report() == default_report,
          "checked again: every state as before, and the default report")


def error_boxes(page, check, default_report):
    """Weapon damage 0-0 and its box; the masked APS field: a digit over a position, a letter
    refused, and 1.4__ left, whose box puts the focus back."""
    page.type_into("seCurrentMin", "0")
    before_box = page.report()
    page.type_into("seCurrentMax", "0")
    box = page.box()
    check(box == {"open": True, "role": "alertdialog", "caption": ERROR_CAPTION,
                  "text": INVALID_OPERATION}, f"weapon damage 0-0 opens the error box: {box}")
    check(len(page.report().splitlines()) == REPORT_LINES_BEFORE_THE_ERROR,
          f"the report stops behind the box: {page.report()!r}")
    check(page.focused() == "errorBoxOk", f"the box's OK has the focus: {page.focused()!r}")
    page.click_control("cbSocketRing1")
    check(page.read("cbSocketRing1")["checked"] and page.box_open(),
          "while the box is open a click on the window does nothing")
    page.keys(ENTER)
    check(not page.box_open() and page.focused() == "seCurrentMax",
          f"Enter on OK closes the box, the focus back in the field: {page.focused()!r}")
    page.keys((CONTROL, "a"), "2500")
    check(page.report() == before_box, "0-2500 again after the box: its report")
    page.type_into("seCurrentMin", "2100")
    check(page.report() == default_report and page.dps() == DEFAULT_DPS,
          "2100-2500 again: the default figures")

    page.click_control("edtCurrentAPS")
    page.keys(HOME, "2")
    check(page.value("edtCurrentAPS") == "2.460", f"a digit over APS's first position: "
          f"{page.value('edtCurrentAPS')!r}, {page.dps()!r}")
    beeps = page.beeps()
    page.keys("x")
    check(page.beeps() == beeps + 1 and page.value("edtCurrentAPS") == "2.460",
          f"a letter refused with one beep: {page.value('edtCurrentAPS')!r}")
    page.keys((CONTROL, "a"), "14", TAB)
    box = page.box()
    check(page.value("edtCurrentAPS") == "1.4__" and box["open"] and box["text"] == INPUT_ERROR,
          f"1.4__ left with Tab opens the input error box: {page.value('edtCurrentAPS')!r}, {box}")
    page.click("#errorBoxOk")
    caret = page.js("const e = document.getElementById('edtCurrentAPS');"
                    "return [e.selectionStart, e.selectionEnd];")
    check(not page.box_open() and page.focused() == "edtCurrentAPS"
          and caret == [APS_FIRST_BLANK, APS_FIRST_BLANK],
          "a click on OK closes it and puts the focus back in APS on its first blank: "
          f"{page.focused()!r} {caret}")
    page.keys(ESCAPE)
    check(page.value("edtCurrentAPS") == "1.460" and page.report() == default_report
          and page.dps() == DEFAULT_DPS,
          f"Escape takes APS back to its text on entry: {page.value('edtCurrentAPS')!r}")
    page.keys(TAB)
    check(page.focused() == "cbSocketRing1" and not page.box_open(),
          f"then Tab leaves it: {page.focused()!r}")


def first_activation(page, check):
    """The page starts as the window does: Dexterity focused, its text selected, so the first
    figure typed replaces it."""
    selection = page.js("const e = document.getElementById('seCurrentDex');"
                        "return [e.selectionStart, e.selectionEnd];")
    check(page.focused() == "seCurrentDex" and selection == [0, 4],
          f"the first activation enters Dexterity, its text selected: {page.focused()!r} {selection}")
    page.keys("9")
    check(page.value("seCurrentDex") == "9", f"a figure typed replaces it: {page.value('seCurrentDex')!r}")
    page.keys((CONTROL, "a"), "8000")


# The page's Content-Security-Policy, as served: what each directive must allow and no more.
# A script or style from the page's own site only (WebAssembly compiled from its own module),
# nothing inline, no plugins, no base address of another site.
POLICY = re.compile(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">')
POLICY_REQUIRED = {
    "default-src": ["'self'"],
    "script-src": ["'self'", "'wasm-unsafe-eval'"],
    "object-src": ["'none'"],
    "base-uri": ["'none'"],
}
# Sources that would let inline or injected code, or another site's, run anyway.
POLICY_LOOSE = re.compile(r"'unsafe-inline'|'unsafe-eval'|'unsafe-hashes'|\*|data:|blob:|https?:")
# An inline script and an inline style, put into the page at the end: the policy must stop
# both and report each.
INLINE_INTRUDERS = """
window.inlineScriptRan = false;
const script = document.createElement('script');
script.textContent = 'window.inlineScriptRan = true;';
document.body.append(script);
const styled = document.createElement('p');
styled.setAttribute('style', 'outline: 9px solid red');
document.body.append(styled);
const shown = getComputedStyle(styled).outlineWidth;
styled.remove();
script.remove();
return [window.inlineScriptRan, shown];
"""


def content_policy(page, address, check, name):
    """The page's policy is strict, first in its head, and nothing of the page breached it;
    an inline script and style put in at the end are stopped and reported."""
    served = first_rendering(address)
    policy = POLICY.search(served)
    directives = {}
    for part in (policy.group(1).split(";") if policy else []):
        words = part.split()
        if words:
            directives[words[0]] = words[1:]
    check(policy and served.index(policy.group(0)) < served.index("<link")
          and served.index(policy.group(0)) < served.index("<script"),
          f"{name}: the page names its Content-Security-Policy before anything it loads")
    check(all(directives.get(key) == value for key, value in POLICY_REQUIRED.items())
          and not any(POLICY_LOOSE.search(" ".join(v)) for v in directives.values())
          and directives.get("style-src", ["'self'"]) == ["'self'"],
          f"{name}: the policy is strict: {directives}")
    breaches = browser.policy_violations(page.driver)
    check(breaches == [], f"{name}: nothing of the page breached its policy: {breaches}")
    ran, outline = page.js(INLINE_INTRUDERS)
    page.settle()
    caught = [b["directive"] for b in browser.policy_violations(page.driver) or []]
    check(not ran and outline != "9px" and sorted(caught) == ["script-src-elem", "style-src-attr"],
          f"{name}: an inline script and an inline style are stopped and reported: ran {ran}, "
          f"outline {outline}, reported {caught}")


# Every control a finger may hit, as it stands on the page, with its box.
TAP_BOXES = """
return [...document.querySelectorAll('input, select, button')]
  .filter(e => e.getClientRects().length > 0)
  .map(e => { const r = e.getBoundingClientRect();
              return [e.id || e.getAttribute('aria-label') || e.textContent, r.width, r.height]; });
"""

# Phones and a tablet in Chromium's device emulation, with touch: CSS width, height, pixel ratio.
# The browser's text size: its default, and a reader's at twice that (a phone's largest text
# setting, as the browser's default text size of 32 px).
TEXT_PX = 16
LARGE_TEXT_PX = 2 * TEXT_PX
# Phones and a tablet in Chromium's device emulation, with touch: CSS width, height, pixel ratio
# and the browser's text size. The narrowest phones people use (280 px folded, 320 px), the
# common ones, one of them with its text at 200 %, one turned, and a tablet.
DEVICES = [
    ("phone 280x653", 280, 653, 3, TEXT_PX),
    ("phone 320x568", 320, 568, 2, TEXT_PX),
    ("phone 360x640", 360, 640, 3, TEXT_PX),
    ("phone 390x844", 390, 844, 3, TEXT_PX),
    ("phone 390x844, text at 200 %", 390, 844, 3, LARGE_TEXT_PX),
    ("phone 844x390, turned", 844, 390, 3, TEXT_PX),
    ("tablet 820x1180", 820, 1180, 2, TEXT_PX),
]
# A screen with a mouse at widths from the narrowest phone's up, across the steps where the
# layout changes, and at 200 % text: CSS width, height and the browser's text size.
WINDOWS = [(width, 800, TEXT_PX) for width in (280, 320, 400, 480, 560, 640, 641, 700, 760,
                                                 840, 960, 1100, 1280, 1600)] + \
    [(width, 800, LARGE_TEXT_PX) for width in (390, 800, 1100, 1280)]

# The widest figure a player types into a spin field: seven digits, each the widest there is.
WIDEST_FIGURE = "8888888"
# The boxes that open the fields closed at the start, so that every spin field takes a figure.
OPENING_BOXES = ("cbElementalRing2", "cbMinMaxRing1", "cbMinMaxRing2", "cbMinMaxRing3")
# What the layout must keep, read in the page scrolled to its top: each field's text whole (its
# text no wider than its box), every control and every run of text of a caption, legend, loss
# or notice clear of every other, each inside its group and inside the page's width.
LAYOUT = """
scrollTo(0, 0);
const width = arguments[0];
const clipped = e => { const c = e.closest('.summary, .visually-hidden');
                       return c && getComputedStyle(c).clip !== 'auto'; };
const shown = e => e.getClientRects().length > 0 && !e.closest('dialog, [hidden]') && !clipped(e);
const rect = r => [r.left + scrollX, r.top + scrollY, r.right + scrollX, r.bottom + scrollY];
const name = e => e.id || e.getAttribute('aria-label') || e.className || e.tagName;
const parts = [];
for (const e of document.querySelectorAll('input, select, button, .memo, .picture'))
  if (shown(e)) parts.push({e, what: name(e), box: rect(e.getBoundingClientRect())});
for (const e of document.querySelectorAll('h1, legend, label, output, .figure, .summary')) {
  if (!shown(e) || e.parentElement.closest('output, .figure, .summary')) continue;
  const range = document.createRange();
  range.selectNodeContents(e);
  for (const r of range.getClientRects())
    if (r.width > 0 && r.height > 0) parts.push({e, what: name(e), box: rect(r)});
}
const cut = [...document.querySelectorAll('input[type=text]')].filter(shown)
  .filter(e => e.scrollWidth > e.clientWidth)
  .map(e => [e.id, e.value, e.scrollWidth, e.clientWidth]);
const SLACK = 0.5;
const meet = (a, b) => Math.min(a[2], b[2]) - Math.max(a[0], b[0]) > SLACK
  && Math.min(a[3], b[3]) - Math.max(a[1], b[1]) > SLACK;
const overlaps = [];
for (let i = 0; i < parts.length; ++i)
  for (let j = i + 1; j < parts.length; ++j) {
    const a = parts[i], b = parts[j];
    if (a.e === b.e || a.e.contains(b.e) || b.e.contains(a.e)) continue;
    if (meet(a.box, b.box)) overlaps.push([a.what, b.what]);
  }
const within = (inner, outer) => inner[0] >= outer[0] - SLACK && inner[2] <= outer[2] + SLACK
  && inner[1] >= outer[1] - SLACK && inner[3] <= outer[3] + SLACK;
const outside = parts.filter(p => {
  const group = p.e.closest('fieldset');
  return !within(p.box, [0, p.box[1], width, p.box[3]])
    || (group && p.e !== group && !within(p.box, rect(group.getBoundingClientRect())));
}).map(p => [p.what, p.box.map(Math.round)]);
return {cut, overlaps: overlaps.slice(0, 10), outside: outside.slice(0, 10),
        scrollWidth: document.documentElement.scrollWidth};
"""


def widest_figures(page, check, what):
    """Every spin field opened and given the widest figure: each shows it whole as it is typed
    (a field may bound it when it is left)."""
    for box in OPENING_BOXES:
        if not page.read(box)["checked"]:
            page.click_control(box)
    names = page.js("return [...document.querySelectorAll('input[data-kind=spin]')]"
                    ".map(e => [e.id, e.disabled]);")
    check(not [name for name, closed in names if closed], f"{what}: every spin field open")
    cut = []
    for name, _ in names:
        # Typed over the whole text as a soft keyboard types (the text with no key events).
        page.click_control(name)
        page.js("document.activeElement.select();")
        page.driver.execute_cdp_cmd("Input.insertText", {"text": WIDEST_FIGURE})
        page.settle()
        shown = page.js("const e = document.getElementById(arguments[0]);"
                        "return [e.value, e.scrollWidth, e.clientWidth];", name)
        if shown[0] != WIDEST_FIGURE or shown[1] > shown[2]:
            cut.append((name, *shown))
    check(not cut, f"{what}: {WIDEST_FIGURE} typed into each of the {len(names)} spin fields "
          f"shows whole: not in {cut}")
    page.keys(TAB)


def layout_holds(page, check, what, width):
    """The layout's invariants (LAYOUT) at the page's width in CSS pixels."""
    found = page.js(LAYOUT, width)
    check(not found["cut"], f"{what}: every field's text whole: cut {found['cut']}")
    check(not found["overlaps"], f"{what}: no control or text over another: {found['overlaps']}")
    check(not found["outside"], f"{what}: everything inside its group and the page's width: "
          f"{found['outside']}")
    check(found["scrollWidth"] <= width,
          f"{what}: no sideways scrolling: {found['scrollWidth']} wide in {width}")


def windows(address, check):
    """A screen with a mouse at every width of WINDOWS, with the widest figures in every field:
    the layout holds at each."""
    with browser.chromium(*VIEWPORT) as driver:
        driver.open(address + "/index.html")
        page = RulesPage(driver)
        page.wait_until_ready()
        widest_figures(page, check, "with a mouse")
        for width, height, text in WINDOWS:
            browser.set_text_size(driver, text)
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
            page.settle()
            layout_holds(page, check, f"with a mouse, {width} px wide, text {text} px", width)
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


# Where the summary and the focused field stand, and whether the field shows or lies under the
# summary.
IN_VIEW = """
const box = e => { const r = e.getBoundingClientRect();
                   return [r.left, r.top, r.right, r.bottom]; };
const summary = document.getElementById('summary'), field = document.activeElement;
const [left, top, right, bottom] = box(field);
const onTop = document.elementFromPoint((left + right) / 2, (top + bottom) / 2);
return {summary: box(summary), field: box(field), width: innerWidth, height: innerHeight,
        fieldShows: onTop === field || field.contains(onTop), focused: field.id};
"""

# Text and its background, each where the page shows it: [what, text colour, background colour].
COLOUR_PAIRS = """
const solid = e => { for (; e; e = e.parentElement) { const c = getComputedStyle(e).backgroundColor;
                       if (!/rgba\\(.*, 0\\)$|transparent/.test(c)) return c; }
                     return 'rgb(255, 255, 255)'; };
return ['body', '#summary', '#grpRing1 legend', '#lblChangeDex1', '#seCurrentDex',
        '#seCCRing1', '#MemoResult', '.step-up', 'label[for=cbDexRing1]']
  .map(s => document.querySelector(s))
  .map(e => [e.id || e.tagName, getComputedStyle(e).color, solid(e)]);
"""
# A ticked box's fill and the colours its tick is drawn in.
TICK_COLOURS = """
const s = getComputedStyle(document.getElementById('cbDexRing1'));
return [s.backgroundColor, s.backgroundImage];
"""
# What the text of fields and labels needs against its background (WCAG's AA for body text).
READABLE_CONTRAST = 4.5


def contrast(foreground, background):
    """WCAG's contrast ratio of two computed rgb() colours."""
    def luminance(colour):
        channels = [int(c) / 255 for c in re.findall(r"[\d.]+", colour)[:3]]
        linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    lighter, darker = sorted((luminance(foreground), luminance(background)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


# Under forced colours: a box's picture, cut from the page as the browser draws it (PNG bytes,
# which two alike pictures share), and how a focused control marks its focus.
BOX_RECT = """
const e = document.getElementById(arguments[0]);
e.scrollIntoView({block: 'center'});
const r = e.getBoundingClientRect();
return {x: r.left + scrollX, y: r.top + scrollY, width: r.width, height: r.height, scale: 1};
"""
FOCUS_MARK = """
const e = document.getElementById(arguments[0]);
e.focus({focusVisible: true});
const s = getComputedStyle(e);
let behind = e.parentElement;
while (behind && /rgba\\(.*, 0\\)$|transparent/.test(getComputedStyle(behind).backgroundColor))
  behind = behind.parentElement;
return [s.outlineStyle, parseFloat(s.outlineWidth), s.outlineColor,
        behind ? getComputedStyle(behind).backgroundColor : 'rgb(255, 255, 255)'];
"""
# A focus mark drawn at least this wide, and at least as distinct from what is behind it as
# any other part of a control must be (WCAG's 3:1 for non-text).
FOCUS_WIDTH_PX = 2
NON_TEXT_CONTRAST = 3
# A box open and unticked at the start, and a control of every kind that takes the focus.
TOGGLED_BOX = "cbElementalRing2"
FOCUSED_KINDS = ("seDexRing1", "edtCurrentCC", "seCCRing1", "cbDexRing1")


def box_picture(driver, name):
    rect = driver.execute_script(BOX_RECT, name)
    return driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": rect})["data"]


def over(colour, background):
    """colour as it shows over background: an rgba() colour mixed with what is behind it."""
    channels = [float(c) for c in re.findall(r"[\d.]+", colour)]
    behind = [float(c) for c in re.findall(r"[\d.]+", background)[:3]]
    alpha = channels[3] if len(channels) > 3 else 1
    return "rgb({}, {}, {})".format(*(round(c * alpha + b * (1 - alpha))
                                      for c, b in zip(channels[:3], behind)))


def forced_colours(page, driver, check):
    """Under forced colours (Chromium's emulation of a high-contrast theme, which replaces the
    page's colours with the system's and drops its gradients and shadows) a ticked box looks
    unlike an unticked one, and every kind of control shows its focus."""
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
        "features": [{"name": "forced-colors", "value": "active"}]})
    # The same box in the same place, unticked, ticked and unticked again; a click gives the
    # box the focus, which goes back to a field before each picture.
    def unfocused_picture():
        page.js("document.getElementById('seCurrentDex').focus();")
        page.settle()
        return box_picture(driver, TOGGLED_BOX)

    pictures = [unfocused_picture()]
    for _ in range(2):
        page.js("document.getElementById(arguments[0]).click();", TOGGLED_BOX)
        page.settle()
        pictures.append(unfocused_picture())
    check(pictures[0] == pictures[2] and pictures[0] != pictures[1],
          "forced colours: a ticked box looks unlike an unticked one")
    faint = []
    for name in FOCUSED_KINDS:
        style, width, colour, behind = page.js(FOCUS_MARK, name)
        if style in ("none", "hidden") or width < FOCUS_WIDTH_PX or \
                contrast(over(colour, behind), behind) < NON_TEXT_CONTRAST:
            faint.append((name, style, width, colour, behind))
    check(not faint, f"forced colours: every kind of control marks its focus, {FOCUS_WIDTH_PX} px "
          f"or wider at {NON_TEXT_CONTRAST}:1: not {faint}")
    page.js("document.activeElement.blur();")
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


def devices(address, check, out, axe_source):
    """On each device with touch: every control a finger's size, field text large enough that
    the browser does not zoom, no sideways scrolling, the summary in view above the Amulet's last
    field while it is edited, taps on a step button and a field, a soft keyboard's text, the
    error box's OK, and light and dark schemes of their own, both readable; and nothing that
    axe-core finds in the layout for touch."""
    for device, width, height, ratio, text in DEVICES:
        with browser.chromium(width, height, ratio, mobile=True, text_px=text) as driver:
            driver.open(address + "/index.html")
            page = RulesPage(driver, pointer="touch")
            page.wait_until_ready()

            def device_check(condition, message):
                check(condition, f"{device}: {message}")

            device_check(page.focused() == "",
                         f"no field takes the focus unasked, so no keyboard comes up: "
                         f"{page.focused()!r}")
            if axe_source:
                found = axe_violations(page, axe_source)
                device_check(not found, f"axe-core finds nothing: {found}")
            device_layout(page, device_check, width)
            driver.save_screenshot(out / f"{re.sub(r'[^0-9a-z]+', '-', device).strip('-')}.png")
            forced_colours(page, driver, device_check)
            device_input(page, driver, device_check)
            device_colours(page, driver, device_check)
            breaches = browser.policy_violations(driver)
            device_check(breaches == [], f"nothing breached the page's policy: {breaches}")
        # The widest figures in a page of their own, as the checks above leave other figures.
        with browser.chromium(width, height, ratio, mobile=True, text_px=text) as driver:
            driver.open(address + "/index.html")
            page = RulesPage(driver, pointer="touch")
            page.wait_until_ready()
            widest_figures(page, device_check, "the widest figures")
            layout_holds(page, device_check, "the widest figures", width)


def device_layout(page, check, width):
    small = [(name, round(w, 2), round(h, 2)) for name, w, h in page.js(TAP_BOXES)
             if w < TAP_TARGET - FRACTION or h < TAP_TARGET - FRACTION]
    check(not small, f"every control at least {TAP_TARGET}x{TAP_TARGET}: smaller {small}")
    sizes = page.js("return [...document.querySelectorAll('.field, .list')]"
                    ".map(e => parseFloat(getComputedStyle(e).fontSize));")
    check(min(sizes) >= FIELD_FONT_PX, f"field text at least {FIELD_FONT_PX} px: {min(sizes)}")
    # Against the device's width: a phone's browser widens its layout to a page wider than
    # the screen, and innerWidth with it.
    scroll = page.js("return document.documentElement.scrollWidth;")
    check(scroll <= width, f"no sideways scrolling: {scroll} wide in {width}")
    viewport = page.js("return document.querySelector('meta[name=viewport]').content;")
    check(viewport == "width=device-width, initial-scale=1", f"the viewport: {viewport!r}")

    page.click_control("cbMinMaxRing3")
    page.click_control("seMaxRing3")
    seen = page.js(IN_VIEW)
    (left, top, right, bottom), field = seen["summary"], seen["field"]
    check(seen["focused"] == "seMaxRing3" and right - left > 1 and bottom - top > 1
          and top >= 0 and bottom <= seen["height"] and left >= 0 and right <= seen["width"],
          f"the summary in view while the Amulet's last field is edited: {seen}")
    check(field[1] >= bottom and field[3] <= seen["height"] and seen["fieldShows"],
          f"the field itself in view below the summary: {seen}")
    check(DEFAULT_DPS.split(": ")[0] in page.js(
        "return document.getElementById('summary').textContent;"), "the summary's ScreenDPS")
    page.click_control("cbMinMaxRing3")


# The key code CDP sends with a Backspace, as a soft keyboard's deletion arrives.
BACKSPACE_KEY_CODE = 8


def device_input(page, driver, check):
    page.click("#seCurrentDex ~ .step-up")
    check(int(page.value("seCurrentDex")) > 8000 and page.dps() != DEFAULT_DPS,
          f"a tap on Dexterity's up button raises it: {page.value('seCurrentDex')!r}")
    # A soft keyboard sends its text with no key events.
    page.click_control("seCurrentDex")
    mode = page.js("return document.activeElement.inputMode;")
    check(mode == "numeric", f"a tap on Dexterity brings up a keyboard for figures: {mode!r}")
    page.js("document.activeElement.select();")
    driver.execute_cdp_cmd("Input.insertText", {"text": "9000"})
    page.settle()
    check(page.dps() == DEXTERITY_9000_DPS, f"9000 from the soft keyboard: {page.dps()!r}")
    beeps = page.beeps()
    driver.execute_cdp_cmd("Input.insertText", {"text": "q"})
    page.settle()
    check(page.beeps() == beeps + 1 and page.value("seCurrentDex") == "9000",
          "a letter from the soft keyboard is refused with a beep")

    # The masked fields through the soft keyboard: a digit over a position, a letter and a comma
    # refused with the beep, the point typed before the point jumping past it, and a deletion
    # that blanks a position.
    page.click_control("edtCurrentAPS")
    page.js("document.activeElement.setSelectionRange(0, 0);")
    driver.execute_cdp_cmd("Input.insertText", {"text": "2"})
    page.settle()
    check(page.value("edtCurrentAPS") == "2.460",
          f"a digit from the soft keyboard over the first position: {page.value('edtCurrentAPS')!r}")
    beeps = page.beeps()
    for refused in ("q", ","):
        driver.execute_cdp_cmd("Input.insertText", {"text": refused})
        page.settle()
    check(page.beeps() == beeps + 2 and page.value("edtCurrentAPS") == "2.460",
          f"a letter and a comma from the soft keyboard refused, each with a beep: "
          f"{page.beeps() - beeps} beeps, {page.value('edtCurrentAPS')!r}")
    driver.execute_cdp_cmd("Input.insertText", {"text": ".9"})
    page.settle()
    check(page.value("edtCurrentAPS") == "2.960" and page.beeps() == beeps + 2,
          f"the point jumps past the point without a beep: {page.value('edtCurrentAPS')!r}")
    page.click_control("edtCurrentCC")
    page.js("document.activeElement.setSelectionRange(4, 4);")
    for kind in ("rawKeyDown", "keyUp"):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": kind, "key": "Backspace", "code": "Backspace",
            "windowsVirtualKeyCode": BACKSPACE_KEY_CODE})
    page.settle()
    check(page.value("edtCurrentCC") == "50._",
          f"a deletion blanks the position and shifts nothing: {page.value('edtCurrentCC')!r}")
    driver.execute_cdp_cmd("Input.insertText", {"text": "0"})
    page.settle()
    check(page.value("edtCurrentCC") == "50.0", "the blank filled again")

    for name in ("seCurrentMax", "seCurrentMin"):
        page.click_control(name)
        page.js("document.activeElement.select();")
        driver.execute_cdp_cmd("Input.insertText", {"text": "0"})
        page.settle()
    small = [(name, w, h) for name, w, h in page.js(TAP_BOXES) if name == "errorBoxOk"
             and (w < TAP_TARGET - FRACTION or h < TAP_TARGET - FRACTION)]
    check(page.box_open() and not small, f"the error box's OK a finger's size: {small}")
    page.click("#errorBoxOk")
    check(not page.box_open(), "a tap on OK closes it")


def device_colours(page, driver, check):
    colours = {}
    for scheme in ("light", "dark"):
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})
        colours[scheme] = page.js(COLOUR_PAIRS)
        faint = [(what, text, background, round(contrast(text, background), 2))
                 for what, text, background in colours[scheme]
                 if contrast(text, background) < READABLE_CONTRAST]
        check(not faint, f"{scheme}: every text at least {READABLE_CONTRAST}:1 on its "
              f"background: fainter {faint}")
        fill, tick = page.js(TICK_COLOURS)
        ticks = [c for c in re.findall(r"rgba?\([^)]*\)", tick) if not re.search(r", 0\)$", c)]
        check(ticks and all(contrast(c, fill) >= NON_TEXT_CONTRAST for c in ticks),
              f"{scheme}: a box's tick at least {NON_TEXT_CONTRAST}:1 on its fill: "
              f"{[(c, round(contrast(c, fill), 2)) for c in ticks]} on {fill}")
    check(colours["light"][0] != colours["dark"][0],
          f"the dark scheme has colours of its own: {colours['light'][0]}, {colours['dark'][0]}")


# axe-core's own rules run on the whole page as it stands: each violation with its rule, its
# impact and the first few elements it found.
AXE_RUN = """
return axe.run().then(result => [result.passes.length, result.violations.map(v => ({
  rule: v.id, impact: v.impact, elements: v.nodes.slice(0, 5).map(n => n.target.join(' '))}))]);
"""


def axe_violations(page, axe_source):
    """axe-core's violations in the page as it stands; it is put into the page first when not
    there yet. A run that passed no rule at all did not audit the page."""
    if not page.js("return typeof axe === 'object';"):
        page.js(axe_source + "\nreturn true;")
    passed, violations = page.js(AXE_RUN)
    return violations if passed else ["axe-core passed no rule: it did not run"]


def axe_audit(page, axe_source, check, default_report):
    """axe-core with its default rules finds nothing in the page as it starts, with a socket
    unchecked (its row closed) and with the error box open."""
    if not axe_source:
        check(False, "axe-core to audit the page with (GEMWRIGHT_AXE_JS)")
        return
    found = axe_violations(page, axe_source)
    check(not found, f"axe-core finds nothing in the page as it starts: {found}")
    page.click_control("cbSocketRing2")
    found = axe_violations(page, axe_source)
    check(not found, f"nor with Ring 2's socket unchecked: {found}")
    page.click_control("cbSocketRing2")
    page.type_into("seCurrentMin", "0")
    page.type_into("seCurrentMax", "0")
    found = axe_violations(page, axe_source)
    check(page.box_open() and not found, f"nor with the error box open: {found}")
    page.keys(ENTER)
    page.keys((CONTROL, "a"), "2500")
    page.type_into("seCurrentMin", "2100")
    check(not page.box_open() and page.report() == default_report,
          "the box closed, weapon damage 2100-2500 again: the default report")


# The window's controls: 25 value fields (spin, masked and list), 18 boxes, two step buttons per
# spin field, and the error box's OK.
VALUE_FIELDS = 25
BOXES = 18
STEPS_PER_SPIN = 2
CONTROLS = "input, select, button"


def accessibility_tree(driver, check, name):
    """Chromium's accessibility tree, as a screen reader gets it: every control the page shows
    (with the error box open, its OK; the window behind it is then out of reach) is in it by a
    role of its kind and a name that is not empty."""
    document = driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
    found = driver.execute_cdp_cmd("DOM.querySelectorAll",
                                   {"nodeId": document, "selector": CONTROLS})["nodeIds"]
    controls = {}
    for node in found:
        described = driver.execute_cdp_cmd("DOM.describeNode", {"nodeId": node})["node"]
        attributes = described.get("attributes", [])
        attribute = dict(zip(attributes[::2], attributes[1::2]))
        controls[described["backendNodeId"]] = attribute.get("id") or attribute.get("class")
    tree = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    shown = {node["backendDOMNodeId"]: node for node in tree
             if "backendDOMNodeId" in node and not node.get("ignored")}
    named = {}
    for backend, control in controls.items():
        node = shown.get(backend)
        if node:
            named[control] = named.get(control, []) + [(
                node["role"]["value"], node.get("name", {}).get("value", ""),
                node.get("description", {}).get("value", ""))]
    unnamed = [(c, r) for c, roles in named.items() for r, n, _ in roles if not n.strip()]
    check(not unnamed, f"{name}: every control in the accessibility tree has a name: "
          f"unnamed {unnamed}")
    return named


def accessibility_names(page, driver, check, default_report):
    named = accessibility_tree(driver, check, "the page")
    roles = [role for roles in named.values() for role, _, _ in roles]
    loss = page.js("return document.getElementById('lblChangeDex1').textContent;")
    check(named["seDexRing1"] == [("textbox", "Ring 1 Dexterity roll", loss)],
          f"a roll is read with its loss: {named['seDexRing1']}")
    spins = page.js("return document.querySelectorAll('.spin').length;")
    counts = [sum(r in ("textbox", "combobox") for r in roles), roles.count("checkbox"),
              roles.count("button")]
    check(counts == [VALUE_FIELDS, BOXES, STEPS_PER_SPIN * spins],
          f"{VALUE_FIELDS} value fields, {BOXES} boxes and {STEPS_PER_SPIN * spins} step buttons "
          f"in the accessibility tree: {counts}")
    page.type_into("seCurrentMin", "0")
    page.type_into("seCurrentMax", "0")
    named = accessibility_tree(driver, check, "with the error box open")
    check(named.get("errorBoxOk") == [("button", "OK", "")],
          f"the error box's OK is a button named OK: {named.get('errorBoxOk')}")
    page.keys(ENTER)
    page.keys((CONTROL, "a"), "2500")
    page.type_into("seCurrentMin", "2100")
    check(page.report() == default_report, "weapon damage 2100-2500 again: the default report")


# The service worker once it is active and controls the page, and the caches it keeps.
WORKER_IN_CONTROL = """
return navigator.serviceWorker.controller !== null
  && navigator.serviceWorker.controller.state === 'activated';
"""
# Each cache by name, with the SHA-256 of every file it holds, by file name ("" for "./").
CACHED_FILES = """
const hex = buffer => [...new Uint8Array(buffer)]
  .map(b => b.toString(16).padStart(2, '0')).join('');
const kept = {};
for (const name of await caches.keys()) {
  const cache = await caches.open(name);
  kept[name] = {};
  for (const request of await cache.keys()) {
    const bytes = await (await cache.match(request)).arrayBuffer();
    kept[name][new URL(request.url).pathname.slice(1)] =
      hex(await crypto.subtle.digest('SHA-256', bytes));
  }
}
return kept;
"""
RELEASE_CACHE = re.compile(r"gemwright-[0-9a-f]{16}")


def offline(site, check):
    """A first visit installs the service worker with the whole site in one cache named after
    the release; with the server stopped, the page opens again from it, shows its start-up and
    computes."""
    with browser.chromium(*VIEWPORT) as driver:
        page = RulesPage(driver)
        with browser.served(site) as address:
            driver.open(address + "/")
            page.wait_until_ready()
            browser.wait_until(driver, lambda d: page.js(WORKER_IN_CONTROL),
                               "the service worker to control the page")
            kept = driver.execute_script(f"return (async () => {{ {CACHED_FILES} }})();")
        on_disk = {f.name: hashlib.sha256(f.read_bytes()).hexdigest()
                   for f in site.iterdir() if f.name != "sw.js"}
        on_disk[""] = on_disk["index.html"]
        names = [name for name in kept if RELEASE_CACHE.fullmatch(name)]
        check(len(names) == 1 and RELEASE_CACHE.fullmatch(names[0])
              and kept[names[0]] == on_disk,
              f"one cache named after the release holds every file of the site as built: "
              f"{names}, {sorted(kept[names[0]]) if names else []}")
        try:
            urllib.request.urlopen(address + "/", timeout=None)
            stopped = False
        except OSError:
            stopped = True
        check(stopped, "the server is stopped")
        driver.open(address + "/")
        page.wait_until_ready()
        check(page.js(WORKER_IN_CONTROL) and page.dps() == DEFAULT_DPS
              and BEST_CHOICE_LINE in page.report().splitlines(),
              f"offline, the page opens from the worker with its start-up figures: "
              f"{page.dps()!r}")
        page.type_into("seCurrentDex", "9000")
        check(page.dps() == DEXTERITY_9000_DPS,
              f"offline, it recalculates on typing: {page.dps()!r}")


# The maskable icon as the page's manifest names it, read in the page: its size, whether its
# corners are opaque, and the pixels outside the circle every mask keeps (0.4 of the side from
# the centre) that differ from the corner's colour, the background's.
MASKABLE_ICON = """
const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
const icon = manifest.icons.find(i => (i.purpose || '').split(' ').includes('maskable'));
if (!icon) return null;
const image = new Image();
image.src = new URL(icon.src, document.baseURI).href;
await image.decode();
const size = image.naturalWidth;
const canvas = document.createElement('canvas');
canvas.width = canvas.height = size;
const context = canvas.getContext('2d');
context.drawImage(image, 0, 0);
const pixels = context.getImageData(0, 0, size, size).data;
const at = (x, y) => pixels.slice(4 * (y * size + x), 4 * (y * size + x) + 4).join();
const background = at(0, 0), safe = arguments[0] * size, middle = size / 2;
let outside = 0;
for (let y = 0; y < size; ++y)
  for (let x = 0; x < size; ++x)
    if (Math.hypot(x + 0.5 - middle, y + 0.5 - middle) > safe && at(x, y) !== background)
      ++outside;
return {size, height: image.naturalHeight, sizes: icon.sizes, background, outside};
"""
# The part of a maskable icon that every mask shows: a circle of 0.4 of its side round the
# centre (the manifest's own definition of the safe zone).
MASKABLE_SAFE_RADIUS = 0.4
OPAQUE = 255


def maskable_icon(page, check):
    """The manifest names a maskable icon, square and as large as it says, opaque to its edges,
    with everything but its background inside the circle every mask keeps."""
    icon = page.js(f"return (async () => {{ {MASKABLE_ICON} }})();", MASKABLE_SAFE_RADIUS)
    check(icon and icon["size"] == icon["height"] and icon["sizes"] == f"{icon['size']}x"
          f"{icon['size']}" and int(icon["background"].split(",")[3]) == OPAQUE
          and icon["outside"] == 0,
          f"a maskable icon, opaque, its drawing inside the mask's circle: {icon}")


def typed_dexterity(driver):
    """Whether the page computes: Dexterity 9000 typed, and 8000 again."""
    page = RulesPage(driver)
    page.type_into("seCurrentDex", "9000")
    raised = page.dps() == DEXTERITY_9000_DPS
    page.type_into("seCurrentDex", "8000")
    return raised and page.dps() == DEFAULT_DPS


def main():
    arguments = sys.argv[1:]
    engine = "chromium"
    if arguments[:1] == ["--engine"]:
        engine, arguments = arguments[1], arguments[2:]
    with_devices = arguments[:1] == ["--devices"]
    if with_devices:
        arguments = arguments[1:]
    site, ui_file, out = (pathlib.Path(a) for a in arguments[:3])
    axe_file = os.environ.get("GEMWRIGHT_AXE_JS")
    axe_source = pathlib.Path(axe_file).read_text() if axe_file else None
    out.mkdir(parents=True, exist_ok=True)
    failures = []

    def check(condition, message):
        print(f"{engine}: " + ("ok    " if condition else "FAIL  ") + message, flush=True)
        if not condition:
            failures.append(message)

    with browser.served(site, browser.first_script(engine)) as address:
        with browser.engine(engine, *VIEWPORT) as driver:
            driver.open(address + "/index.html")
            page = RulesPage(driver)
            page.wait_until_ready()
            if engine == "firefox":
                activate_firefox(driver)
            first_activation(page, check)
            default_report = defaults(page, ui_file, address, check)
            typing(page, check, default_report)
            accessible_names(page, ui_file, check, default_report)
            lists_and_boxes(page, check, default_report)
            error_boxes(page, check, default_report)
            if engine == "chromium":
                axe_audit(page, axe_source, check, default_report)
                accessibility_names(page, driver, check, default_report)
            driver.save_screenshot(out / f"{engine}.png")
            content_policy(page, address, check, "the page")
            if engine == "chromium":
                maskable_icon(page, check)
            console = browser.console_lines(driver)
            (out / f"{engine}-console.txt").write_text("\n".join(console) + "\n")
            errors = [line for line in console if re.search(r"Error|Uncaught|RuntimeError", line)]
            check(not errors, f"the console shows no error: {errors}")
            # The window's event scripts, each from a freshly opened page.
            window_scripts.play(driver, page, address, SCRIPTS, check)
        if with_devices:
            devices(address, check, out, axe_source)
            windows(address, check)
    if engine == "chromium":
        offline(site, check)
        release_update.update(site, check, lambda d: RulesPage(d).wait_until_ready(),
                              typed_dexterity)

    print(f"rules page check: {'FAILED' if failures else 'passed'} in {engine}"
          f"{' and on the phones and the tablet' if with_devices else ''}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
