#!/usr/bin/env bash
# start_xvfb [WIDTHxHEIGHTxDEPTH]: starts a private Xvfb display (1280x1024x24 unless given)
# and exports DISPLAY; returns non-zero when no server could be started. stop_xvfb stops it
# and removes its folder; start_xvfb makes the calling shell run stop_xvfb on exit, so a caller
# with its own exit trap calls stop_xvfb from it.

# How long the server may take to come up, in tenths of a second.
xvfb_start_timeout_tenths=100

stop_xvfb() {
    if [[ -n ${xvfb_pid:-} ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
    if [[ -n ${xvfb_dir:-} ]]; then
        rm -rf "$xvfb_dir"
        xvfb_dir=""
    fi
}

start_xvfb() {
    command -v Xvfb >/dev/null || return 1
    xvfb_dir=$(mktemp -d)
    trap stop_xvfb EXIT
    # -displayfd picks a free display number and writes it once the server is ready.
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$xvfb_dir/display" \
        2>/dev/null &
    xvfb_pid=$!
    local display_number
    for _ in $(seq "$xvfb_start_timeout_tenths"); do
        if [[ -s $xvfb_dir/display ]]; then
            display_number=$(head -n 1 "$xvfb_dir/display")
            export DISPLAY=":$display_number"
            return 0
        fi
        sleep 0.1
    done
    stop_xvfb
    return 1
}
