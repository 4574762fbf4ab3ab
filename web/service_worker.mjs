// The service worker's release, at build time: web/sw.js with RELEASE, a hash of every file of
// the site, and FILES, each file's address with the SHA-256 a fetch checks it against and the
// other addresses the same file is opened by.
//
// Usage: node service_worker.mjs TEMPLATE.js SITE_FOLDER OUT.js FILE...
// The FILEs are the site's files by name, in the site folder; index.html is also kept as "./",
// the address the page is opened and started from.
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [templatePath, site, outputPath, ...names] = process.argv.slice(2);
if (!names.length) {
  console.error("usage: service_worker.mjs TEMPLATE.js SITE_FOLDER OUT.js FILE...");
  process.exit(2);
}
// The release's name is short: its cache's name only needs to differ between releases.
const RELEASE_HEX_DIGITS = 16;

const release = createHash("sha256");
const files = [];
for (const name of [...names].sort()) {
  const bytes = readFileSync(join(site, name));
  const integrity = "sha256-" + createHash("sha256").update(bytes).digest("base64");
  // Each name with its hash, so that renaming a file is a new release too.
  release.update(`${name}\0${integrity}\0`);
  files.push({ url: name, integrity, aliases: name === "index.html" ? ["./"] : [] });
}

const worker = readFileSync(templatePath, "utf8")
  .replace('"__RELEASE__"', JSON.stringify(release.digest("hex").slice(0, RELEASE_HEX_DIGITS)))
  .replace("__FILES__", JSON.stringify(files, null, 2));
writeFileSync(outputPath, worker);
