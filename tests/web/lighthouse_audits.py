#!/usr/bin/env python3
"""Lighthouse's audits of the page (web/), one run in its mobile mode on the site served with gzip
from 127.0.0.1: its accessibility and best-practices scores full, SEO at least MIN_SEO, and the
audits of readable text and of the viewport passed. Its timings are printed, never checked.

Usage: lighthouse_audits.py LIGHTHOUSE SITE_FOLDER OUT_FOLDER

LIGHTHOUSE is the lighthouse command (tools/test_page.sh installs it into the build folder from
bench/package-lock.json); the run's report goes to OUT_FOLDER/mobile.json. Lighthouse 12 has no
tap-targets audit any more: the accessibility category's target-size, whose score is checked
here too, holds the page's controls to a tap's size, as rules_page_check.py's phones do with
their own measure.
"""

import contextlib
import gzip
import http.server
import json
import os
import pathlib
import subprocess
import sys

import loopback

CHROMIUM = "/usr/bin/chromium"
# Category scores, from 0 to 1: accessibility and best practices must be full, SEO may lose a
# little to what a page of a static host cannot give (a robots.txt of the site's top).
FULL_SCORE = 1
MIN_SEO = 0.9
EXACT_CATEGORIES = ("accessibility", "best-practices")
# The audits a phone's reader depends on: text large enough to read without zooming, a viewport
# for the phone's width, and controls a finger can hit (target-size, Lighthouse 12's measure
# since it dropped tap-targets).
PHONE_AUDITS = ("font-size", "viewport", "target-size")
NOT_APPLICABLE = "notApplicable"
# Lighthouse gives up waiting for the first paint after 30 s and for the load after 45 s; a
# loaded machine may take longer, so the waits are the longest a Node timer takes (2^31 - 1 ms,
# past which Node fires it at once).
LONGEST_NODE_TIMER_MS = 2**31 - 1
# The timings printed, each with the unit it is shown in and the divisor from Lighthouse's own.
TIMINGS = (("first-contentful-paint", "First Contentful Paint", 1000, "s"),
           ("largest-contentful-paint", "Largest Contentful Paint", 1000, "s"),
           ("speed-index", "Speed Index", 1000, "s"),
           ("interactive", "Time to Interactive", 1000, "s"),
           ("total-blocking-time", "Total Blocking Time", 1, "ms"),
           ("total-byte-weight", "Transfer size", 1024, "KB"))

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
         ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".png": "image/png", ".jpg": "image/jpeg"}
# Already packed: a JPEG or PNG gains nothing from gzip.
PACKED = {".png", ".jpg"}


def gzip_handler(site):
    """A request handler that sends the site's files with gzip where the browser takes it, as a
    static host does."""

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            name = self.path.split("?")[0].lstrip("/") or "index.html"
            path = site / name
            if ".." in name or not path.is_file():
                self.send_error(404)
                return
            body = path.read_bytes()
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(path.suffix, "application/octet-stream"))
            if path.suffix not in PACKED and "gzip" in self.headers.get("Accept-Encoding", ""):
                body = gzip.compress(body, 9)
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                # Lighthouse's browser drops requests it no longer needs between its passes.
                pass

        def log_message(self, *args):
            pass

    return Handler


@contextlib.contextmanager
def served_with_gzip(site):
    """Serves the folder on a free port of 127.0.0.1 and yields its address."""
    with loopback.serving(gzip_handler(site)) as address:
        yield address + "/"


def run_lighthouse(lighthouse, address, out):
    """One run in Lighthouse's mobile mode (its default), its report written to out/mobile.json."""
    config = out / "config.json"
    config.write_text(json.dumps({"extends": "lighthouse:default", "settings": {
        "maxWaitForFcp": LONGEST_NODE_TIMER_MS, "maxWaitForLoad": LONGEST_NODE_TIMER_MS}}))
    # Chromium's sandbox refuses to start as root, and is wanted everywhere else.
    flags = "--headless=new" + (" --no-sandbox" if os.geteuid() == 0 else "")
    report = out / "mobile.json"
    subprocess.run([lighthouse, address, f"--config-path={config}", f"--chrome-flags={flags}",
                    "--output=json", f"--output-path={report}", "--quiet"],
                   env={**os.environ, "CHROME_PATH": CHROMIUM}, check=True)
    return json.loads(report.read_text())


def audit_passed(audit):
    return audit["score"] == FULL_SCORE or audit["scoreDisplayMode"] == NOT_APPLICABLE


def failures(report):
    """What of the report falls short, one line each; nothing where the page passed."""
    if report.get("runtimeError"):
        return [f"Lighthouse could not audit the page: {report['runtimeError']}"]
    failed = []
    categories = report["categories"]
    for key in EXACT_CATEGORIES:
        score = categories[key]["score"]
        if score != FULL_SCORE:
            failed.append(f"the {key} score is {score}, not {FULL_SCORE}")
    if categories["seo"]["score"] is None or categories["seo"]["score"] < MIN_SEO:
        failed.append(f"the SEO score is {categories['seo']['score']}, below {MIN_SEO}")
    for key in PHONE_AUDITS:
        audit = report["audits"].get(key)
        if audit is None:
            failed.append(f"Lighthouse {report['lighthouseVersion']} has no audit {key}")
        elif not audit_passed(audit):
            failed.append(f"the audit {key} failed ({audit['score']}): {audit['title']}; "
                          f"{audit.get('displayValue', '')} {audit.get('explanation', '')}".strip())
    # Every failed audit of the categories held full, named, so that a score below 1 says why.
    for key in EXACT_CATEGORIES:
        for ref in categories[key]["auditRefs"]:
            audit = report["audits"][ref["id"]]
            if ref["weight"] and audit["score"] is not None and not audit_passed(audit):
                failed.append(f"  in {key}: {ref['id']} ({audit['score']}): {audit['title']}")
    return failed


def print_figures(report):
    categories = report["categories"]
    print("Lighthouse " + report["lighthouseVersion"] + ", mobile: " + ", ".join(
        f"{c['title']} {round(100 * c['score']) if c['score'] is not None else '?'}"
        for c in categories.values()))
    print("its timings (printed, not checked: they follow the machine's load): " + ", ".join(
        f"{name} {report['audits'][key]['numericValue'] / divisor:.1f} {unit}"
        for key, name, divisor, unit in TIMINGS if report["audits"][key].get("numericValue")
        is not None))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    lighthouse, site, out = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    out.mkdir(parents=True, exist_ok=True)
    with served_with_gzip(site) as address:
        report = run_lighthouse(lighthouse, address, out)
    if not report.get("runtimeError"):
        print_figures(report)
    failed = failures(report)
    for line in failed:
        print("FAIL  " + line)
    if failed:
        sys.exit(1)
    print("PASS  Lighthouse: accessibility and best practices full, SEO at least "
          f"{MIN_SEO}, {', '.join(PHONE_AUDITS)} passed")


if __name__ == "__main__":
    main()
