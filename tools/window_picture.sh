#!/usr/bin/env bash
# Sourced. photograph_window PID TITLE OUTPUT.png: waits for the program PID to map its window
# titled TITLE on the X display in DISPLAY (however long a loaded machine takes, the window maps
# or the program ends), then takes pictures of it until two in a row are the same and not of one
# colour (its first paint is done) and writes the last to OUTPUT.png. Prints the window's title
# and size as "title: ...", "width: N" and "height: N".
photograph_window() {
    local pid=$1 title=$2 output=$3 window_id="" previous
    while [[ -z $window_id ]]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the program ended before its window \"$title\" appeared" >&2
            return 1
        fi
        sleep 0.1
        # awk reads to the end, so xwininfo never writes into a closed pipe.
        window_id=$(xwininfo -root -tree 2>/dev/null |
            awk -v title="\"$title\":" 'index($0, title) && !id { id = $1 } END { print id }')
        if [[ -n $window_id && $(xwininfo -id "$window_id") != *'Map State: IsViewable'* ]]; then
            window_id=""
        fi
    done
    previous=$(mktemp --suffix=.png)
    import -window "$window_id" "$previous"
    while :; do
        sleep 0.2
        import -window "$window_id" "$output"
        if [[ $(compare -metric AE "$previous" "$output" null: 2>&1) == 0 &&
            $(identify -format '%k' "$output") -gt 1 ]]; then
            break
        fi
        mv "$output" "$previous"
    done
    rm -f "$previous"
    xwininfo -id "$window_id" | awk '/xwininfo: Window id/ { sub(/^[^"]*/, ""); print "title: " $0 }
        /Width:/ { print "width: " $2 } /Height:/ { print "height: " $2 }'
}
