"""A new release of the page on its host, met by a visitor with a tab of the old one open: the
service worker's updates, checked in Chromium by tests/web/rules_page_check.py.

The site as built is the first release; the second is a copy with two files changed (the page
and its style) and its service worker made anew by web/service_worker.mjs, as a build of
those files would make it. Both are served in turn from one address by a server that counts
every request by file and, as some static hosts do, sends no validators (no Last-Modified, no
ETag), so that nothing is revalidated for free.
"""

import collections
import contextlib
import hashlib
import http.server
import pathlib
import re
import shutil
import subprocess
import tempfile
import threading

import browser
import loopback

WEB = pathlib.Path(__file__).resolve().parents[2] / "web"
WORKER = "sw.js"
# The page is opened at its folder's address, which is index.html.
OPENED_AS = {"": "index.html"}
# What the second release changes: a rule of its own in the style (which the page then shows,
# as the custom property --release), and a note in the page.
CHANGED = {
    "page.css": b'\n:root { --release: "second"; }\n',
    "index.html": b"<!-- the second release -->\n",
}
SECOND = '"second"'

# The SHA-256 of every file of the release the page holds, fetched by the page itself (through
# its worker), by file name; "" is the page's folder.
PAGE_FILES = """
const hex = b => [...new Uint8Array(b)].map(x => x.toString(16).padStart(2, '0')).join('');
const kept = {};
for (const name of arguments[0]) {
  const answer = await fetch(name === '' ? './' : name);
  kept[name] = hex(await crypto.subtle.digest('SHA-256', await answer.arrayBuffer()));
}
return kept;
"""
RELEASE_SHOWN = ("return getComputedStyle(document.documentElement)"
                 ".getPropertyValue('--release').trim();")
WORKER_READY = """
return navigator.serviceWorker.controller !== null && (async () => {
  const state = await caches.open('gemwright-state');
  const current = await state.match(new URL('gemwright-current', location.href).href);
  return current ? current.text() : null;
})();
"""
RELEASE_CACHES = ("return (async () => (await caches.keys())"
                  ".filter(n => /^gemwright-[0-9a-f]{16}$/.test(n)).sort())();")


def digests(folder):
    """Every file of a release the page holds, with its SHA-256, by name; "" for the folder."""
    found = {f.name: hashlib.sha256(f.read_bytes()).hexdigest()
             for f in folder.iterdir() if f.name != WORKER}
    found[""] = found[OPENED_AS[""]]
    return found


def release_of(folder):
    return re.search(r'const RELEASE = "([0-9a-f]+)"', (folder / WORKER).read_text()).group(1)


def second_release(site, folder):
    """The site with CHANGED's files changed and its worker made anew, in folder."""
    shutil.copytree(site, folder)
    for name, addition in CHANGED.items():
        with open(folder / name, "ab") as changed:
            changed.write(addition)
    names = sorted(f.name for f in folder.iterdir() if f.name != WORKER)
    subprocess.run(["node", str(WEB / "service_worker.mjs"), str(WEB / "sw.js"), str(folder),
                    str(folder / WORKER), *names], check=True)


class _Host:
    """Which folder is served, and how often each file was asked for since the last look."""

    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        self.counts = collections.Counter()
        self.by_worker = collections.Counter()
        self.by_page = collections.Counter()

    def taken(self):
        """The requests since the last call, by file name ("" is the page's folder): all of
        them, the worker's and the page's (the browser's for it included)."""
        with self.lock:
            taken = dict(self.counts), dict(self.by_worker), dict(self.by_page)
            self.counts, self.by_worker, self.by_page = (collections.Counter() for _ in range(3))
        return taken


class _CountingHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def __init__(self, *args, host, **kwargs):
        self.host = host
        super().__init__(*args, directory=str(host.folder), **kwargs)

    def send_head(self):
        name = self.path.split("?")[0].lstrip("/")
        by_worker = (self.headers.get("Referer") or "").endswith("/" + WORKER)
        with self.host.lock:
            self.host.counts[name] += 1
            (self.host.by_worker if by_worker else self.host.by_page)[name] += 1
        return super().send_head()

    def send_header(self, keyword, value):
        if keyword.lower() not in ("last-modified", "etag"):
            super().send_header(keyword, value)

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def _hosted(folder):
    host = _Host(folder)
    handler = lambda *args, **kwargs: _CountingHandler(*args, host=host, **kwargs)  # noqa: E731
    with loopback.serving(handler) as address:
        yield host, address


def update(site, check, wait_until_ready, type_dexterity):
    """A first visit fetches each file once; with its tab left open, the host gets the second
    release: the open tab goes on with its own files and figures, a new tab shows the second
    release and fetches only its changed files, the old tab shows it once reloaded, and then
    the first release's cache is gone."""
    with tempfile.TemporaryDirectory(prefix="gemwright-releases-") as scratch:
        second = pathlib.Path(scratch) / "second"
        second_release(site, second)
        first_files, second_files = digests(site), digests(second)
        first, later = release_of(site), release_of(second)
        with _hosted(site) as (host, address), browser.chromium() as driver:
            tabs = driver.driver
            driver.open(address + "/")
            wait_until_ready(driver)
            browser.wait_until(driver, lambda d: d.execute_script(WORKER_READY) == first,
                               "the first release's worker to be in control")
            fetched, by_worker, by_page = host.taken()
            files = set(first_files) - {OPENED_AS[""]} | {WORKER}
            # The browser asks for the manifest and the home screen's icons by itself, apart
            # from the page's own icon, whenever it likes: on a host without validators it
            # cannot tell that it has one already, and the worker may ask before the browser's
            # copy is in (on a busy machine it does, for the manifest too).
            manifest = (site / "manifest.webmanifest").read_text()
            asked_by_browser = (set(re.findall(r'"src": "([^"]+)"', manifest))
                                | {"manifest.webmanifest"})
            twice = {name: count for name, count in by_page.items()
                     if count > 1 and name not in asked_by_browser}
            check(set(fetched) == files and not twice
                  and not (set(by_worker) & set(by_page)) - asked_by_browser
                  and all(count == 1 for count in by_worker.values()),
                  f"a first visit fetches every file, the worker none that the page loaded: "
                  f"the page {dict(sorted(by_page.items()))}, the worker "
                  f"{dict(sorted(by_worker.items()))}")

            host.folder = second
            old_tab = tabs.current_window_handle
            check(type_dexterity(driver) and
                  driver.execute_script(PAGE_FILES, list(first_files)) == first_files,
                  "with the second release on the host, the open tab computes and holds the "
                  "first release's files")

            tabs.switch_to.new_window("tab")
            driver.open(address + "/")
            wait_until_ready(driver)
            shown = driver.execute_script(PAGE_FILES, list(second_files))
            check(shown == second_files and driver.execute_script(RELEASE_SHOWN) == SECOND,
                  "a new tab shows the second release, all of its files")
            fetched = host.taken()[0]
            changed = {name: count for name, count in fetched.items() if name != WORKER}
            check(changed == {name: 1 for name in CHANGED} and fetched.get(WORKER, 0) >= 1,
                  f"the update fetched the changed files only, each once, and the worker: "
                  f"{dict(sorted(fetched.items()))}")
            check(driver.execute_script(RELEASE_CACHES) ==
                  sorted(f"gemwright-{r}" for r in (first, later)),
                  "both releases kept while the old tab is open")

            tabs.switch_to.window(old_tab)
            check(type_dexterity(driver) and
                  driver.execute_script(PAGE_FILES, list(first_files)) == first_files
                  and driver.execute_script(RELEASE_SHOWN) == "",
                  "the old tab still computes with the first release's files, none of the "
                  "second's")
            driver.open(address + "/")
            wait_until_ready(driver)
            check(driver.execute_script(PAGE_FILES, list(second_files)) == second_files
                  and driver.execute_script(RELEASE_SHOWN) == SECOND,
                  "reloaded, the old tab shows the second release")
            browser.wait_until(
                driver, lambda d: d.execute_script(RELEASE_CACHES) == [f"gemwright-{later}"],
                "the first release's cache to go once no tab holds it")
            check(True, "the first release's cache is gone once no tab holds it")
            fetched = host.taken()[0]
            check(not {n for n in fetched if n != WORKER},
                  f"and nothing but the worker was fetched again: {fetched}")
