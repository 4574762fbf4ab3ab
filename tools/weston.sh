#!/usr/bin/env bash
# start_weston BACKEND [WIDTH HEIGHT [SCALE]]: starts a private Weston compositor (1024 x 768 at
# scale 1 unless given), drawing with pixman so that it can take screenshots, and exports
# WAYLAND_DISPLAY and XDG_RUNTIME_DIR (a folder of its own, as Weston demands one only its user
# can read); returns non-zero when no compositor could be started. BACKEND is
#   headless  an output in memory and no input devices: nothing is ever activated;
#   x11       an output in a window on the X display in DISPLAY, with that server's keyboard and
#             pointer as its seat, so windows are activated and take the keyboard focus.
# stop_weston stops it and removes its folder; start_weston makes the calling shell run
# stop_weston on exit, so a caller with its own exit trap calls stop_weston from it.

stop_weston() {
    if [[ -n ${weston_pid:-} ]]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
        weston_pid=""
    fi
    if [[ -n ${weston_dir:-} ]]; then
        rm -rf "$weston_dir"
        weston_dir=""
    fi
}

start_weston() {
    local backend=$1
    command -v weston >/dev/null || return 1
    weston_dir=$(mktemp -d)
    trap stop_weston EXIT
    local socket=gemwright-$$
    # --debug lets weston-screenshooter take pictures; --idle-time=0 keeps the output from
    # blanking.
    XDG_RUNTIME_DIR=$weston_dir weston --backend="$backend-backend.so" --use-pixman \
        --socket="$socket" --width="${2:-1024}" --height="${3:-768}" --scale="${4:-1}" \
        --idle-time=0 --debug >"$weston_dir/weston.log" 2>&1 &
    weston_pid=$!
    # However long a loaded machine takes, the compositor either opens its socket or ends.
    until [[ -S $weston_dir/$socket ]]; do
        if ! kill -0 "$weston_pid" 2>/dev/null; then
            echo "Weston ended before it was ready: $(tail -n 3 "$weston_dir/weston.log")" >&2
            stop_weston
            return 1
        fi
        sleep 0.1
    done
    export XDG_RUNTIME_DIR=$weston_dir WAYLAND_DISPLAY=$socket
}
