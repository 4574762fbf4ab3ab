#!/usr/bin/env bash
# Lighthouse's figures for the page of the browser's own elements (web/): its mobile run (a slow
# phone on a slow line, simulated) and its desktop run, three of each on the site served with
# gzip from 127.0.0.1, and the median of each figure. A measurement, not a test: its timings
# follow the machine's load.
#
# Usage: bench/page_lighthouse.sh [SITE_FOLDER]   (default build/page/web/site, built here)
set -euo pipefail
cd "$(dirname "$0")/.."

site=${1:-build/page/web/site}
work=build/page-lighthouse
# Three runs give a median that one slow run does not move.
RUNS=3
CHROME_PATH=/usr/bin/chromium
# The server imported from tests/web leaves no compiled files in the source tree.
export PYTHONDONTWRITEBYTECODE=1
export CHROME_PATH

if [[ $# -eq 0 ]]; then
    cmake --preset page >/dev/null
    cmake --build --preset page
fi

# Lighthouse as bench/package-lock.json pins it, in the build folder (no node_modules in the
# source tree).
mkdir -p "$work"
cp bench/package.json bench/package-lock.json "$work/"
npm ci --prefix "$work" --ignore-scripts --no-audit --no-fund

# The site with gzip, as a static host sends it; the port is the one the server was given.
server_pid=
stop_server() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
}
trap stop_server EXIT
trap 'exit 143' TERM INT
rm -f "$work/port"
/usr/bin/python3 - "$site" "$work/port" <<'PYTHON' &
import http.server, pathlib, sys
# The same server the page's check gives Lighthouse.
sys.path.insert(0, "tests/web")
from lighthouse_audits import gzip_handler
site, port_file = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), gzip_handler(site))
port_file.write_text(str(server.server_port))
server.serve_forever()
PYTHON
server_pid=$!
# The server names its port once it listens, however long that takes.
while [[ ! -s $work/port ]]; do
    kill -0 "$server_pid" || {
        echo "the page's server ended before it listened" >&2
        exit 1
    }
    sleep 0.1
done
address="http://127.0.0.1:$(cat "$work/port")/"

for form in mobile desktop; do
    options=()
    [[ $form == desktop ]] && options=(--preset=desktop)
    for run in $(seq "$RUNS"); do
        echo "== Lighthouse, $form, run $run of $RUNS"
        "$work/node_modules/.bin/lighthouse" "$address" "${options[@]}" \
            --chrome-flags="--headless=new --no-sandbox" --output=json \
            --output-path="$work/$form-$run.json" --quiet
    done
done

/usr/bin/python3 - "$work" "$RUNS" <<'PYTHON'
import json, pathlib, statistics, sys
work, runs = pathlib.Path(sys.argv[1]), int(sys.argv[2])
CATEGORIES = [("performance", "Performance"), ("accessibility", "Accessibility"),
              ("best-practices", "Best Practices"), ("seo", "SEO")]
print(f"| Figure (median of {runs}) | Mobile | Desktop |")
print("| --- | --- | --- |")
reports = {form: [json.loads((work / f"{form}-{run}.json").read_text())
                  for run in range(1, runs + 1)] for form in ("mobile", "desktop")}
def median(form, pick):
    return statistics.median(pick(report) for report in reports[form])
for key, name in CATEGORIES:
    row = [f"{round(100 * median(form, lambda r: r['categories'][key]['score']))}"
           for form in reports]
    print(f"| {name} | {' | '.join(row)} |")
AUDITS = [("interactive", "Time to Interactive", 1000, "s"),
          ("total-blocking-time", "Total Blocking Time", 1, "ms"),
          ("total-byte-weight", "Transfer size", 1024, "KB")]
for audit, name, divisor, unit in AUDITS:
    row = [f"{median(form, lambda r: r['audits'][audit]['numericValue']) / divisor:.1f} {unit}"
           for form in reports]
    print(f"| {name} | {' | '.join(row)} |")
PYTHON
