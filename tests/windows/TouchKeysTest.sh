#!/usr/bin/env bash
# The Touch list under a real X server with a window manager (openbox): a touch chosen in the
# floating list, by keys and by mouse, gives the keys back to the main window, so that Space
# pauses and F4 sounds the bells three times out of three rather than dropping the list again.
#   xvfb-run -s "-screen 0 1366x768x24" TouchKeysTest.sh PROGRAM WIDTH HEIGHT
set -euo pipefail
program=$1 screen_width=$2 screen_height=$3

config=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config # a first start: the defaults, the bundled methods, Plain Bob

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

openbox --sm-disable >/dev/null 2>&1 &
"$program" >/dev/null 2>&1 &
program_pid=$!

stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ' ' | tr ',' '\n'; }
title() { xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME[^=]*= "\(.*\)"$/\1/p'; }
window_named() { # the id of the client whose title is $1
    local id
    for id in $(stacking); do [ "$(title "$id")" = "$1" ] && echo "$id" && return 0; done
    return 1
}
frame_of() { # left top right bottom of a client's frame
    local info x y w h extents l r t b
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/Width:/ {print $NF}' <<<"$info")
    h=$(awk '/Height:/ {print $NF}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    echo $((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))
}
wait_for() { # wait_for SECONDS COMMAND...: until the command succeeds
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}
popup_shown() { # a drop-down list or menu of the program's is on the screen (a tip is not)
    local id
    for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        xwininfo -id "$id" | grep -q 'Override Redirect State: yes' || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP || return 0
    done
    return 1
}
main_active() { [ "$(xdotool getactivewindow)" = "$((main))" ]; }

wait_for 30 window_named "Vantrel - Method and Zoom" >/dev/null ||
    fail "the Controls toolbar does not float on a ${screen_width}-pixel screen"
wait_for 10 window_named "Vantrel" >/dev/null || fail "no main window"
sleep 1 # the window manager's last moves
main=$(window_named "Vantrel")
controls=$(window_named "Vantrel - Method and Zoom")

# The Touch list stands right of the Method list and its caption; its items drop below it.
choose_touch() { # choose_touch keys|mouse
    local l t r b
    read -r l t r b < <(frame_of "$controls")
    xdotool mousemove $((l + TOUCH_LIST_X)) $((b - 15)) click 1
    wait_for 5 popup_shown || fail "a click on the Touch list did not drop it down"
    if [ "$1" = keys ]; then
        xdotool key Down Return
    else
        xdotool mousemove $((l + TOUCH_LIST_X)) $((b + 30)) sleep 0.3 click 1
    fi
    wait_for 5 eval '! popup_shown' || fail "a choice by $1 in the Touch list left it down"
    wait_for 5 main_active ||
        fail "after a choice by $1 in the Touch list, the main window is not the active one"
    for try in 1 2 3; do
        for key in space F4; do
            xdotool key $key
            sleep 0.3
            ! popup_shown || fail "$key after a choice by $1 dropped the Touch list (try $try)"
        done
    done
}
TOUCH_LIST_X=365 # the middle of the list, from the bar's left edge
choose_touch keys
choose_touch mouse
echo "the keys come back after a Touch list choice on ${screen_width} x ${screen_height}"
