#!/usr/bin/env bash
# start_xvfb [WIDTHxHEIGHTxDEPTH]: starts a private Xvfb display (1280x1024x24 unless given),
# exports DISPLAY, and stops the server when the calling shell exits. Returns non-zero when no
# server could be started.

# How long the server may take to come up, in tenths of a second.
xvfb_start_timeout_tenths=100

start_xvfb() {
    command -v Xvfb >/dev/null || return 1
    xvfb_dir=$(mktemp -d)
    # -displayfd picks a free display number and writes it once the server is ready.
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$xvfb_dir/display" \
        2>/dev/null &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$xvfb_dir"' EXIT
    for _ in $(seq "$xvfb_start_timeout_tenths"); do
        if [[ -s $xvfb_dir/display ]]; then
            DISPLAY=":$(head -n 1 "$xvfb_dir/display")"
            export DISPLAY
            return 0
        fi
        sleep 0.1
    done
    return 1
}
