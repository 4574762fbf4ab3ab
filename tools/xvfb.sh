#!/usr/bin/env bash
# start_xvfb [WIDTHxHEIGHTxDEPTH]: starts a private Xvfb display (1280x1024x24 unless given)
# and exports DISPLAY; returns non-zero when no server could be started. stop_xvfb stops it
# and removes its folder; start_xvfb makes the calling shell run stop_xvfb on exit, so a caller
# with its own exit trap calls stop_xvfb from it.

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

# The screen size is optional, so most callers pass no argument.
# shellcheck disable=SC2120
start_xvfb() {
    command -v Xvfb >/dev/null || return 1
    xvfb_dir=$(mktemp -d)
    trap stop_xvfb EXIT
    # -displayfd picks a free display number and writes it once the server is ready. However
    # long a loaded machine takes for that, the server either gets there or ends. -noreset keeps
    # what one client set up (RandR monitors) when the last client leaves.
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset 3>"$xvfb_dir/display" \
        2>"$xvfb_dir/errors" &
    xvfb_pid=$!
    until [[ -s $xvfb_dir/display ]]; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "Xvfb ended before it was ready: $(tail -n 3 "$xvfb_dir/errors")" >&2
            stop_xvfb
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=":$(head -n 1 "$xvfb_dir/display")"
    export DISPLAY
}
