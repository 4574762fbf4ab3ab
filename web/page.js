// The page's script: turns each DOM event into one call of the window's rules (the WebAssembly
// module's PageWindow) and applies the writes the call returns. It decides nothing itself: which
// key a field takes, what a step does, when a figure is recalculated, which control has the
// window's focus, when an error box opens and which waits behind it are all the rules'. What
// stays here is the browser's side of it: moving the browser's focus where the rules say once
// its own focus change has ended, the error box's dialog, the step button's timer, the beep's
// sound.
"use strict";

(function () {
  // How the page's keys and input types reach the rules' keys (PageWindow.pressKey).
  const KEYS = { ArrowUp: "Up", ArrowDown: "Down", Enter: "Enter", Escape: "Escape" };
  const BACKWARD_DELETIONS = new Set([
    "deleteContentBackward", "deleteWordBackward", "deleteSoftLineBackward",
    "deleteHardLineBackward",
  ]);
  const FORWARD_DELETIONS = new Set([
    "deleteContentForward", "deleteWordForward", "deleteSoftLineForward",
    "deleteHardLineForward",
  ]);
  const TYPED = new Set(["insertText", "insertReplacementText"]);
  const PASTED = new Set(["insertFromPaste", "insertFromPasteAsQuotation"]);
  // The beep: a short, quiet tone.
  const BEEP_HZ = 880;
  const BEEP_SECONDS = 0.08;
  const BEEP_VOLUME = 0.08;
  // The main mouse button, the one a click is made with.
  const MAIN_BUTTON = 0;

  const byId = (id) => document.getElementById(id);
  const errorBox = byId("errorBox");
  const memo = byId("MemoResult");
  const announcement = byId("announcement");
  let announcing = false;
  // The report's lines that only rule it off.
  const RULE_LINE = /^-*$/;

  // Every beep the rules asked for, sounded or not, for the page's checks to count.
  window.gemwrightBeeps = 0;

  // The window ------------------------------------------------------------------------------

  let form = null;
  // Calls made before the module is there, made in order once it is.
  const waiting = [];
  // What the rules last showed in each field, so that text the browser put in by itself is
  // taken back.
  const shown = new Map();
  // A field that a pointer went down on, for the entry by mouse that follows.
  let pressedField = null;
  // Where the rules put the window's focus and the error box they opened: applied once the
  // browser's own focus change has ended.
  let pending = null;
  // The control that has the window's focus, as the rules last said.
  let windowFocus = null;
  // How deep the page is in the browser's focus events, which cannot take the focus back.
  let focusEvents = 0;

  const isField = (element) =>
    element instanceof HTMLInputElement && element.type === "text" && element.id !== "";
  const isSpin = (element) => isField(element) && element.dataset.kind === "spin";

  function call(method, ...args) {
    if (!form) {
      waiting.push([method, args]);
      return;
    }
    apply(form[method](...args));
  }

  // The writes of one call, in order.
  function apply(writes) {
    let beeps = 0;
    let recalculated = false;
    for (const write of writes) {
      const element = write.id ? byId(write.id) : null;
      switch (write.op) {
        case "field":
          showField(element, write);
          break;
        case "enabled":
          element.disabled = !write.on;
          // A spin field's buttons go with their field.
          for (const button of stepButtonsOf(element)) button.disabled = !write.on;
          break;
        case "visible":
          element.hidden = !write.on;
          break;
        case "caption":
          // A computed figure's text sits in its own element, apart from the figure's name.
          (element.querySelector("[data-figure]") || element).textContent = write.text;
          for (const mirror of document.querySelectorAll(`[data-mirror="${write.id}"]`))
            mirror.textContent = write.text;
          break;
        case "report":
          memo.textContent = write.lines.join("\n");
          break;
        case "summary":
          for (const summary of document.querySelectorAll("[data-summary]"))
            summary.textContent = write.text;
          recalculated = true;
          break;
        case "checked":
          element.checked = write.on;
          break;
        case "chosen":
          element.selectedIndex = write.index;
          break;
        case "focus":
          windowFocus = write.id;
          pending = pending || {};
          pending.focus = write.id;
          break;
        case "error":
          pending = pending || {};
          pending.box = write;
          break;
        case "beep":
          ++beeps;
          break;
        case "repeat":
          // A held step button steps again after the wait the rules ask for.
          repeatStepAfter(write.after);
          break;
      }
    }
    if (beeps) beep(beeps);
    if (recalculated && announcing) announce();
    if (pending && focusEvents === 0) finishPending();
  }

  // A screen reader hears each recalculation once, when all its writes are done: ScreenDPS and
  // the report's lines (their rules of dashes left out), in one change of the live region.
  function announce() {
    const lines = memo.textContent.split("\n").filter((line) => !RULE_LINE.test(line));
    announcement.textContent = [byId("lblSreenDPS").textContent, ...lines].join("\n");
  }

  function showField(element, write) {
    shown.set(element.id, write);
    if (element.value !== write.text) element.value = write.text;
    // An unfocused field keeps its selection for the next entry, which sets it anew.
    if (document.activeElement !== element) return;
    const backward = write.start !== write.end && write.caret === write.start;
    if (write.start !== write.end)
      element.setSelectionRange(write.start, write.end, backward ? "backward" : "forward");
    else element.setSelectionRange(write.caret, write.caret);
  }

  // The browser's selection as the rules keep it, before each edit and after the browser moved
  // it by its own keys or a click.
  function syncSelection(element) {
    const start = element.selectionStart;
    const end = element.selectionEnd;
    if (start === null || end === null) return;
    const caret = element.selectionDirection === "backward" ? start : end;
    const last = shown.get(element.id);
    if (last && last.start === start && last.end === end && last.caret === caret) return;
    call("select", element.id, start, end, caret);
  }

  // The focus --------------------------------------------------------------------------------

  // The focus the rules put somewhere and the box they opened, once the browser's own focus
  // change has ended: right after the writes, or in a task after the focus events.
  function finishPending() {
    if (!pending) return;
    const { focus, box } = pending;
    pending = null;
    const element = focus && byId(focus);
    if (element && document.activeElement !== element) {
      element.focus();
      // A browser that hands the focus over may put the caret anywhere; the field keeps its own.
      if (isField(element) && shown.has(element.id)) showField(element, shown.get(element.id));
    }
    if (box) openBox(box);
  }

  const isStepButton = (element) =>
    element instanceof HTMLButtonElement && element.classList.contains("step");
  // A control of the window, which the rules know by its id.
  const isControl = (element) =>
    element instanceof HTMLElement && element.id !== "" &&
    element.closest("#QorGemwrightMainForm") !== null && !isStepButton(element);

  function focusCameIn(element) {
    if (errorBox.contains(element)) return;
    const byMouse = pressedField !== null && pressedField === element.id;
    pressedField = null;
    // A step button that a tap focused hands the focus straight back to its field.
    if (isStepButton(element)) {
      byId(element.dataset.field).focus();
      return;
    }
    // The rules tell a new entry from a return to the control that has the window's focus.
    if (isControl(element)) call("focus", element.id, byMouse);
  }

  document.addEventListener("focusin", (event) => {
    ++focusEvents;
    try {
      focusCameIn(event.target);
    } finally {
      if (--focusEvents === 0 && pending) setTimeout(finishPending, 0);
    }
  });
  // A focus that went nowhere while the page kept its window's (a press on a disabled control)
  // comes back to the control that has the window's focus.
  document.addEventListener("focusout", (event) => {
    if (event.relatedTarget || errorBox.open) return;
    setTimeout(() => {
      const element = windowFocus && byId(windowFocus);
      if (document.hasFocus() && document.activeElement === document.body && element &&
          !element.disabled && !errorBox.open)
        element.focus();
    }, 0);
  });

  // A press on a control moves the window's focus there before anything else, as a press in
  // the window does: when the control the focus leaves fails its check, the check's error
  // answers the press, which then opens, toggles and takes nothing.
  document.addEventListener("mousedown", (event) => {
    const control = event.target instanceof Element && event.target.closest("input, select");
    if (!form || !control || !isControl(control) || control.disabled ||
        document.activeElement === control)
      return;
    pressedField = null;
    call("focus", control.id, true);
    if (errorBox.open || windowFocus !== control.id) event.preventDefault();
  }, true);
  // A field's caption takes no part: a click on it leaves the focus where it is. A box's caption
  // is the box's own and toggles it.
  document.addEventListener("click", (event) => {
    if (event.target instanceof Element && event.target.closest("label.caption"))
      event.preventDefault();
  }, true);

  // A click on the page's background keeps the focus where it is, as a click on the window's
  // background does; a tap there may still close a phone's keyboard.
  let lastPointer = "mouse";
  document.addEventListener("pointerdown", (event) => {
    lastPointer = event.pointerType;
    if (isField(event.target)) pressedField = event.target.id;
  }, true);
  document.addEventListener("mousedown", (event) => {
    if (lastPointer !== "mouse" || event.button !== MAIN_BUTTON) return;
    const target = event.target;
    // The page's scroll bars stay the user's.
    if (!(target instanceof Element) || target === document.documentElement) return;
    // A disabled control takes no focus either, nor does a field's caption.
    const control = target.closest("input, select, button, label, textarea, dialog, #MemoResult");
    if (control && !control.disabled && !control.matches("label.caption")) return;
    event.preventDefault();
  });

  // Editing ----------------------------------------------------------------------------------

  document.addEventListener("beforeinput", (event) => {
    const element = event.target;
    if (!isField(element)) return;
    const type = event.inputType;
    // Composed text cannot be stopped here; it is taken back when the composition ends.
    if (!event.cancelable) return;
    event.preventDefault();
    const data = event.data ?? (event.dataTransfer ? event.dataTransfer.getData("text/plain") : "");
    if (TYPED.has(type)) {
      syncSelection(element);
      call("type", element.id, data);
    } else if (PASTED.has(type)) {
      syncSelection(element);
      call("paste", element.id, data);
    } else if (BACKWARD_DELETIONS.has(type)) {
      syncSelection(element);
      call("pressKey", element.id, "Backspace");
    } else if (FORWARD_DELETIONS.has(type)) {
      syncSelection(element);
      call("pressKey", element.id, "Delete");
    } else if (type === "deleteByCut") {
      // The browser has copied the selection already; the rules say what is left.
      syncSelection(element);
      call("cut", element.id);
    }
    // Anything else (undo, redo, drops, line breaks) the fields do not take.
  });

  // A paste goes to the rules whole, with the text from the clipboard.
  document.addEventListener("paste", (event) => {
    const element = event.target;
    if (!isField(element)) return;
    event.preventDefault();
    syncSelection(element);
    call("paste", element.id, event.clipboardData ? event.clipboardData.getData("text/plain") : "");
  });

  // Text the browser put in by itself (a composition, or an engine that does not let
  // beforeinput stop it) is taken back and typed through the rules.
  function takeBack(element) {
    const last = shown.get(element.id);
    if (!last || element.value === last.text) return;
    const now = element.value;
    let head = 0;
    while (head < last.text.length && head < now.length && last.text[head] === now[head]) ++head;
    let tail = 0;
    while (tail < last.text.length - head && tail < now.length - head &&
           last.text[last.text.length - 1 - tail] === now[now.length - 1 - tail]) ++tail;
    const typed = now.slice(head, now.length - tail);
    showField(element, last);
    if (typed) call("type", element.id, typed);
  }
  document.addEventListener("input", (event) => {
    if (isField(event.target) && !event.isComposing) takeBack(event.target);
  });
  document.addEventListener("compositionend", (event) => {
    if (isField(event.target)) takeBack(event.target);
  });

  document.addEventListener("keydown", (event) => {
    const element = event.target;
    if (!isField(element) || event.isComposing || event.altKey || event.ctrlKey || event.metaKey)
      return;
    const key = KEYS[event.key];
    if (!key) return;
    // A spin field's arrows step; in a masked field they are the browser's own caret keys.
    if (isSpin(element) || key === "Enter" || key === "Escape") event.preventDefault();
    syncSelection(element);
    call("pressKey", element.id, key);
  });

  for (const type of ["select", "keyup", "pointerup"]) {
    document.addEventListener(type, (event) => {
      if (isField(event.target) && document.activeElement === event.target)
        syncSelection(event.target);
    });
  }

  // Boxes and lists --------------------------------------------------------------------------

  document.addEventListener("click", (event) => {
    const element = event.target;
    if (element instanceof HTMLInputElement && element.type === "checkbox") {
      if (errorBox.open) {
        event.preventDefault();
        return;
      }
      // The browser has toggled the box; the rules toggle it too and say how it stands.
      call("click", element.id);
    }
  });

  // The wheel over the focused CC list turns it, a whole notch an entry, as the window's does;
  // over anything else it scrolls the page as usual.
  const WHEEL_NOTCH = [100, 3, 1];
  let wheelList = null;
  let wheelTurned = 0;
  document.addEventListener("wheel", (event) => {
    const list = event.target instanceof Element && event.target.closest("select");
    if (!form || !list || document.activeElement !== list) return;
    event.preventDefault();
    if (list !== wheelList) {
      wheelList = list;
      wheelTurned = 0;
    }
    // Turned away from the user the wheel gives a negative delta, and goes up the list.
    wheelTurned -= event.deltaY / (WHEEL_NOTCH[event.deltaMode] || WHEEL_NOTCH[0]);
    const notches = Math.trunc(wheelTurned);
    if (notches === 0) return;
    wheelTurned -= notches;
    call("wheel", list.id, notches);
  }, { passive: false });

  document.addEventListener("change", (event) => {
    const element = event.target;
    if (element instanceof HTMLSelectElement && element.id)
      call("choose", element.id, element.selectedIndex);
  });

  // Step buttons -----------------------------------------------------------------------------

  const stepButtonsOf = (field) => {
    const spin = field && field.closest(".spin");
    return spin ? spin.querySelectorAll("button.step") : [];
  };

  // A held step button: the rules step it on the press and say when to step again; the page
  // keeps the wait and tells them when it has passed or the button was let go.
  let stepHeld = false;
  let stepTimer = null;
  function repeatStepAfter(milliseconds) {
    clearTimeout(stepTimer);
    stepTimer = setTimeout(() => {
      stepTimer = null;
      call("stepTick");
    }, milliseconds);
  }
  function stopStepping() {
    clearTimeout(stepTimer);
    stepTimer = null;
    if (!stepHeld) return;
    stepHeld = false;
    call("stepRelease");
  }

  // A step button gives its field the focus, as the field's own buttons do, then steps: held
  // (a pointer's press) or once (a click without a pointer).
  function step(button, held) {
    const field = byId(button.dataset.field);
    if (!field || field.disabled) return;
    if (document.activeElement !== field) field.focus();
    syncSelection(field);
    if (held) {
      stepHeld = true;
      call("stepPress", field.id, button.dataset.step);
    } else {
      call("pressKey", field.id, button.dataset.step);
    }
  }

  for (const button of document.querySelectorAll("button.step")) {
    button.addEventListener("pointerdown", (event) => {
      if (event.button !== MAIN_BUTTON || button.disabled) return;
      // The button takes no focus: the field keeps it.
      event.preventDefault();
      stopStepping();
      button.setPointerCapture(event.pointerId);
      step(button, true);
    });
    for (const type of ["pointerup", "pointercancel", "lostpointercapture"])
      button.addEventListener(type, stopStepping);
    button.addEventListener("mousedown", (event) => event.preventDefault());
    // A click without a pointer (a screen reader's, the keyboard's) steps once; a pointer's
    // has stepped on its press already.
    button.addEventListener("click", (event) => {
      if (event.detail === 0) step(button, false);
    });
  }

  // The error box ----------------------------------------------------------------------------

  // The rules open one box at a time and keep the errors that wait behind it.
  function openBox(box) {
    // A held step button stops, as the error takes the mouse.
    stopStepping();
    byId("errorBoxCaption").textContent = box.caption;
    byId("errorBoxText").textContent = box.text;
    if (!errorBox.open) errorBox.showModal();
  }

  // A click on the box's text or around the box leaves the focus on OK, so that Enter still
  // closes it.
  errorBox.addEventListener("mousedown", (event) => {
    if (event.target !== byId("errorBoxOk")) event.preventDefault();
  });

  // Closed by OK or Escape: the next waiting error opens, or the focus goes back where the
  // window keeps it, as the rules say.
  function afterBox() {
    call("boxClosed");
  }
  // OK closes the box here and puts the focus and caret back in the same turn: the dialog's
  // own close event comes in a later task, after whatever else the browser has queued.
  let closedByOk = false;
  errorBox.querySelector("form").addEventListener("submit", (event) => {
    event.preventDefault();
    closedByOk = true;
    errorBox.close();
    afterBox();
  });
  errorBox.addEventListener("close", () => {
    if (closedByOk) {
      closedByOk = false;
      return;
    }
    afterBox();
  });

  // The beep ---------------------------------------------------------------------------------

  let audio = null;
  function beep(times) {
    window.gemwrightBeeps += times;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = audio || new Context();
      if (audio.state === "suspended") audio.resume();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = BEEP_HZ;
      volume.gain.value = BEEP_VOLUME;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + BEEP_SECONDS);
    } catch (error) {
      // A browser that gives the page no sound still counts the beep.
    }
  }

  // Start-up ---------------------------------------------------------------------------------

  // What the first rendering put into the fields, so that text the browser adds before the
  // module is there is taken back too. Where the rules keep the caret is known only from their
  // own writes, so until then every selection is handed to them.
  const UNKNOWN = -1;
  for (const element of document.querySelectorAll("input[type=text]"))
    shown.set(element.id, { text: element.value, caret: UNKNOWN, start: UNKNOWN, end: UNKNOWN });

  // The page already shows the start-up; the module's create() writes the same once more and
  // the calls made while it loaded follow.
  const started = typeof WebAssembly === "object" && typeof GemwrightRules === "function"
    ? GemwrightRules() : Promise.reject(new Error("no WebAssembly"));
  // Once visited, the page opens and computes offline (web/sw.js). A browser that gives it no
  // service worker (a private window, a page not served over https) still runs it as it is.
  // Once this page holds its release, the worker may drop the one a page before it held.
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
    navigator.serviceWorker.ready.then((registration) => {
      if (registration.active) registration.active.postMessage("tidy");
    }, () => {});
  }

  started.then((rules) => {
    form = new rules.PageWindow();
    // The window's first activation gives Dexterity the focus, its text selected. A page opened
    // on a phone leaves the focus to the user's first tap, so that no keyboard comes up unasked,
    // and a page the user has already clicked into keeps that focus.
    const writes = form.create();
    const quiet = window.matchMedia("(pointer: coarse)").matches ||
      document.activeElement !== document.body;
    for (const write of writes) if (write.op === "focus") windowFocus = write.id;
    apply(quiet ? writes.filter((write) => write.op !== "focus") : writes);
    // The start-up's figures were on the page already: what changes from here on is news.
    announcing = true;
    for (const [method, args] of waiting.splice(0)) apply(form[method](...args));
    finishPending();
    document.documentElement.dataset.ready = "true";
  }, (error) => {
    console.error(error);
    const status = byId("status");
    status.textContent = "Gemwright could not start: this browser runs no WebAssembly, which " +
      "Gemwright computes with, or could not load it. The figures shown are the start-up's " +
      "and do not follow your input. Reload the page, switch WebAssembly on in the " +
      "browser's settings, or open the page in another browser.";
    status.hidden = false;
  });
})();
