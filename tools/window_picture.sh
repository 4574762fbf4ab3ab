#!/usr/bin/env bash
# Sourced. photograph_window PID TITLE OUTPUT.png: waits for the program PID to map its window
# titled TITLE on the X display in DISPLAY (however long a loaded machine takes, the window maps
# or the program ends), then takes pictures of it until two in a row are the same and not of one
# colour (its first paint is done) and writes the last to OUTPUT.png. Prints the window's title
# and size as "title: ...", "width: N" and "height: N".
#
# photograph_window_as PID TITLE OUTPUT.png REFERENCE.png: the same, but an active window's text
# caret blinks, so a settled picture shows it in either state; this one settles pictures again
# until one is REFERENCE.png to the last pixel or kCaretTries pictures were not. Returns non-zero
# and keeps the last picture in OUTPUT.png when none was.

# Half the pictures of a blinking caret show it; that none of this many do is out of reach.
kCaretTries=30

# Sets window_id to the mapped window titled $2 of the program $1.
wait_for_window() {
    local pid=$1 title=$2
    window_id=""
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
}

# settled_picture WINDOW_ID OUTPUT.png
settled_picture() {
    local previous
    previous=$(mktemp --suffix=.png)
    import -window "$1" "$previous"
    while :; do
        sleep 0.2
        import -window "$1" "$2"
        if [[ $(compare -metric AE "$previous" "$2" null: 2>&1) == 0 &&
            $(identify -format '%k' "$2") -gt 1 ]]; then
            break
        fi
        mv "$2" "$previous"
    done
    rm -f "$previous"
}

print_window() {
    xwininfo -id "$1" | awk '/xwininfo: Window id/ { sub(/^[^"]*/, ""); print "title: " $0 }
        /Width:/ { print "width: " $2 } /Height:/ { print "height: " $2 }'
}

photograph_window() {
    local window_id
    wait_for_window "$1" "$2" || return 1
    settled_picture "$window_id" "$3"
    print_window "$window_id"
}

photograph_window_as() {
    local window_id try
    wait_for_window "$1" "$2" || return 1
    for ((try = 1; try <= kCaretTries; try++)); do
        settled_picture "$window_id" "$3"
        if [[ $(compare -metric AE "$4" "$3" null: 2>&1) == 0 ]]; then
            print_window "$window_id"
            return 0
        fi
    done
    print_window "$window_id"
    return 1
}
