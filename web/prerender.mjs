// The page's first rendering, at build time: the module run under Node gives the window's
// definition and the window as its start-up leaves it, and index.html gets every control filled in from them.
//
// Usage: node --no-experimental-fetch prerender.mjs MODULE.js MODULE.wasm TEMPLATE.html OUT.html
//
// The template places each control with a placeholder, <span data-control="NAME" ...></span>,
// which becomes the control's markup: its kind's elements, its caption (a label for the field
// the definition names as its buddy), accessible name and description, entries, check and the
// state the start-up left (text, enabled, shown); data-described-by="NAME" names the control
// that describes a field. Elements with
// data-caption-of="NAME" get that control's caption, data-mirror="NAME" its caption as the
// start-up left it, data-summary the summary of the best choice. The page's script gets the
// start-up's writes once it runs (web/page.js applies them), from the same window, so both stay
// one source.
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { resolve } from "node:path";

const [modulePath, wasmPath, templatePath, outputPath] = process.argv.slice(2);
if (!outputPath) {
  console.error("usage: prerender.mjs MODULE.js MODULE.wasm TEMPLATE.html OUT.html");
  process.exit(2);
}

// The module is built for the web, but needs nothing of a browser once it has its code.
const factory = createRequire(import.meta.url)(resolve(modulePath));
const rules = await factory({ wasmBinary: readFileSync(wasmPath) });

const definition = new Map(rules.windowDefinition().map((control) => [control.name, control]));

// What each control shows once the window is created: its start-up's writes are for a page
// that is already drawn, so the page is drawn from the window as the start-up left it.
const form = new rules.PageWindow();
for (const write of form.create()) {
  // The defaults raise no error box and beep at nobody; a page that did would start wrong.
  if (write.op === "error" || write.op === "beep") {
    throw new Error(`the window's start-up wrote ${JSON.stringify(write)}`);
  }
}
const snapshot = form.snapshot();
form.delete();
const state = new Map(Object.entries(snapshot.controls));
const report = snapshot.report;
const summary = snapshot.summary;
if (report.length === 0 || !summary) {
  throw new Error("the window's start-up wrote no report or no summary");
}

const escapeText = (text) =>
  String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
const escapeAttribute = (text) => escapeText(text).replace(/"/g, "&quot;");

// Attributes from [name, value] pairs; true stands alone, false and null leave it out.
const attributes = (pairs) =>
  pairs
    .filter(([, value]) => value !== false && value !== null && value !== undefined)
    .map(([name, value]) => (value === true ? ` ${name}` : ` ${name}="${escapeAttribute(value)}"`))
    .join("");

// What a soft keyboard offers and what it should leave alone in a field of figures.
const FIGURES_FIELD = [
  ["type", "text"],
  ["autocomplete", "off"],
  ["autocorrect", "off"],
  ["autocapitalize", "off"],
  ["spellcheck", "false"],
];
// The spin fields' step buttons, in the order of their keys.
const STEPS = [
  ["Up", "Increase", "+"],
  ["Down", "Decrease", "\u2212"],
];

// The element that holds a computed figure's text, and the one that holds a control's
// description.
const figureOf = (name) => `${name}-figure`;
const descriptionOf = (name) => `${name}-description`;

const markup = {
  spin(control, shown, options) {
    const field = `<input${attributes([
      ["id", control.name],
      ...FIGURES_FIELD,
      ["inputmode", "numeric"],
      ["class", "field"],
      ["data-kind", "spin"],
      ["aria-label", control.accessibleName],
      ["aria-describedby", options.describedBy],
      ["value", shown.text],
      ["disabled", !shown.enabled],
    ])}>`;
    const buttons = STEPS.map(
      ([key, verb, sign]) =>
        `<button${attributes([
          ["type", "button"],
          ["class", `step step-${key.toLowerCase()}`],
          ["tabindex", "-1"],
          ["data-step", key],
          ["data-field", control.name],
          ["aria-label", `${verb} ${control.accessibleName}`],
          ["disabled", !shown.enabled],
        ])}>${sign}</button>`,
    ).join("");
    return `<span class="spin">${field}${buttons}</span>`;
  },
  mask(control, shown, options) {
    return `<input${attributes([
      ["id", control.name],
      ...FIGURES_FIELD,
      ["inputmode", "decimal"],
      ["class", "field mask"],
      ["data-kind", "mask"],
      ["aria-label", control.accessibleName],
      ["aria-describedby", options.describedBy],
      ["value", shown.text],
      ["disabled", !shown.enabled],
    ])}>`;
  },
  list(control, shown, options) {
    const entries = control.items
      .map((item, index) => `<option${attributes([["selected", index === shown.index]])}>` +
        `${escapeText(item)}</option>`)
      .join("");
    return `<select${attributes([
      ["id", control.name],
      ["class", "list"],
      ["aria-label", control.accessibleName],
      ["aria-describedby", options.describedBy],
      ["disabled", !shown.enabled],
    ])}>${entries}</select>`;
  },
  box(control, shown) {
    return `<input${attributes([
      ["id", control.name],
      ["type", "checkbox"],
      ["class", "box"],
      ["aria-label", control.accessibleName || null],
      ["checked", shown.checked],
      ["disabled", !shown.enabled],
    ])}><label${attributes([["for", control.name], ["class", "box-caption"]])}>` +
      `${escapeText(control.caption)}</label>`;
  },
  // A caption is its field's label, from the definition's buddy. A label of its own with an
  // accessible name is a computed figure (a loss, ScreenDPS): an output named by the definition,
  // whose figure sits in an element of its own so that the field it belongs to can be described
  // by the figure alone. Not a live region: the page announces each recalculation once, whole.
  label(control, shown) {
    if (control.buddy) {
      return `<label${attributes([
        ["id", control.name],
        ["for", control.buddy],
        ["class", "caption"],
        ["hidden", !shown.visible],
      ])}>${escapeText(shown.caption)}</label>`;
    }
    if (control.accessibleName) {
      return `<output${attributes([
        ["id", control.name],
        ["class", "figure"],
        ["aria-label", control.accessibleName],
        ["aria-live", "off"],
        ["hidden", !shown.visible],
      ])}><span${attributes([["id", figureOf(control.name)], ["data-figure", true]])}>` +
        `${escapeText(shown.caption)}</span></output>`;
    }
    return `<span${attributes([
      ["id", control.name],
      ["class", "figure"],
      ["hidden", !shown.visible],
    ])}>${escapeText(shown.caption)}</span>`;
  },
  // Read-only and out of the Tab key's way, as the window's report box; a click still gives it
  // the focus, so that its text can be selected and copied.
  memo(control) {
    return `<pre${attributes([
      ["id", control.name],
      ["class", "memo"],
      ["tabindex", "-1"],
      ["role", "textbox"],
      ["aria-readonly", "true"],
      ["aria-multiline", "true"],
      ["aria-label", control.accessibleName],
      ["aria-describedby", control.accessibleDescription ? descriptionOf(control.name) : null],
    ])}>${escapeText(report.join("\n"))}</pre>` +
      (control.accessibleDescription
        ? `<span${attributes([["id", descriptionOf(control.name)], ["hidden", true]])}>` +
          `${escapeText(control.accessibleDescription)}</span>`
        : "");
  },
  // Decorative: its area shows the middle of the picture, which is wider than the area.
  picture(control) {
    return `<span class="picture"><img${attributes([
      ["id", control.name],
      ["src", "socket_gem.jpg"],
      ["width", "248"],
      ["height", "146"],
      ["alt", ""],
      ["decoding", "async"],
    ])}></span>`;
  },
};

const optionOf = (attributeText, name) => {
  const found = new RegExp(`data-${name}="([^"]*)"`).exec(attributeText);
  return found ? found[1] : null;
};

// Each item's group of controls, from the rules' item table: its socket box, then a row for each
// roll with its box, its field (Min-Max's two fields in a pair) and its loss label.
const itemsMarkup = (items) => items.map(({ group, socket, rolls }) => {
  const rows = rolls.map(({ box, fields, loss }) => {
    const placed = (name) => `<span data-control="${name}" data-described-by="${loss}"></span>`;
    const field = fields.length === 1
      ? `        ${placed(fields[0])}\n`
      : `        <div class="pair">\n${fields.map((name) => `          ${placed(name)}\n`).join("")}` +
        "        </div>\n";
    return `      <div class="roll${fields.length === 1 ? "" : " minmax"}">\n` +
      `        <span data-control="${box}"></span>\n${field}` +
      `        <span data-control="${loss}"></span>\n      </div>\n`;
  }).join("");
  return `    <fieldset id="${group}" class="item">\n` +
    `      <legend data-caption-of="${group}"></legend>\n` +
    `      <div class="socket"><span data-control="${socket}"></span></div>\n${rows}` +
    "    </fieldset>\n";
}).join("\n");

const rendered = new Set();
let page = readFileSync(templatePath, "utf8");
// The items first: their controls are placed below like every other.
const itemsPlace = /  <!-- Each jewelry item's group[^\n]*-->\n  <div class="items" data-items><\/div>/;
if (!itemsPlace.test(page)) throw new Error("the template has no place for the items");
page = page.replace(itemsPlace,
  () => `  <div class="items">\n${itemsMarkup(rules.itemControls())}  </div>`);
// The template's opening note is about the template; the page says what it is.
page = page.replace(/<!--[\s\S]*?-->/,
  "<!-- Gemwright: the window's controls as its start-up leaves them, rendered from " +
  "web/index.html when the page was built. -->");
page = page.replace(/<span data-control="(\w+)"([^>]*)><\/span>/g, (_, name, rest) => {
  const control = definition.get(name);
  if (!control || !markup[control.kind]) {
    throw new Error(`the template places ${name}, which is no control the page can show`);
  }
  rendered.add(name);
  // A field described by a computed figure is described by the figure, not the figure's name.
  const describer = definition.get(optionOf(rest, "described-by"));
  return markup[control.kind](control, state.get(name), {
    describedBy: describer &&
      (describer.accessibleName && !describer.buddy ? figureOf(describer.name) : describer.name),
  });
});
page = page.replace(/(<(\w+)[^>]*data-caption-of="(\w+)"[^>]*>)(<\/\2>)/g,
  (_, open, tag, name, close) => `${open}${escapeText(definition.get(name).caption)}${close}`);
page = page.replace(/(<(\w+)[^>]*data-mirror="(\w+)"[^>]*>)(<\/\2>)/g,
  (_, open, tag, name, close) => `${open}${escapeText(state.get(name).caption)}${close}`);
page = page.replace(/(<(\w+)[^>]*data-summary[^>]*>)(<\/\2>)/g,
  (_, open, tag, close) => `${open}${escapeText(summary)}${close}`);

// Every control of the window that the page can show has its place.
const placeable = [...definition.values()].filter((control) => markup[control.kind]);
const missing = placeable.filter((control) => !rendered.has(control.name)).map((c) => c.name);
if (missing.length) {
  throw new Error(`the template places no ${missing.join(", ")}`);
}

writeFileSync(outputPath, page);
