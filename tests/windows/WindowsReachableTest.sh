#!/usr/bin/env bash
# The program's windows on a real X server with a window manager that draws frames (openbox),
# on a screen of the size given: after a click on the braid, and after each of 20 clicks on the
# main window's title bar, the panes and every floating toolbar stand above the main window;
# the panes' frames neither overlap the window, each other nor the screen's edges; a choice in
# the floating Method list makes the main window active again; narrowed and widened, the main
# window's floating toolbars never cover one another; and a floating toolbar closed by its
# frame's close box comes back with F8 and with View > Controls.
#   xvfb-run -s "-screen 0 1366x768x24" WindowsReachableTest.sh PROGRAM WIDTH HEIGHT
set -euo pipefail
program=$1 screen_width=$2 screen_height=$3

config=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config # a first start: the defaults and the bundled methods

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

openbox --sm-disable >/dev/null 2>&1 &
"$program" >/dev/null 2>&1 &
program_pid=$!

# Window ids from the bottom of the stacking order to the top.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ' ' | tr ',' '\n'; }
title() { xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME[^=]*= "\(.*\)"$/\1/p'; }
mapped() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
window_named() { # the id of the client whose title starts with $1
    local id
    for id in $(stacking); do
        case "$(title "$id")" in "$1"*) echo "$id"; return 0 ;; esac
    done
    return 1
}
# left top right bottom of a client's frame, title bar and borders included
frame_of() {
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
# Where every window stands, in which order, and which one is active (two quick calls: this
# is asked several times a second).
layout() {
    xprop -root _NET_ACTIVE_WINDOW _NET_CLIENT_LIST_STACKING 2>/dev/null || echo "changing"
    # A window that goes while the tree is read fails the reading: things are still moving.
    xwininfo -root -tree 2>/dev/null || echo "changing $(microseconds)"
}
microseconds() { echo "${EPOCHREALTIME//[!0-9]/}"; } # since the epoch
# settle: until the window manager and the program are done moving things: the windows' frames,
# their order and the active window as they were for 0.4 s (10 s at the most). A fixed pause
# long enough for a slow build is mostly spent waiting on a fast one.
settle() {
    local start before now quiet_since
    start=$(microseconds)
    before=$(layout)
    quiet_since=$(microseconds)
    while (($(microseconds) - quiet_since < 400000)); do
        (($(microseconds) - start < 10000000)) || return 0
        sleep 0.05
        now=$(layout)
        if [ "$now" != "$before" ]; then
            before=$now
            quiet_since=$(microseconds)
        fi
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

wait_for 30 window_named "Vantrel - Place Notation" >/dev/null || fail "the panes never appeared"
wait_for 10 window_named "Vantrel - Method and Zoom" >/dev/null ||
    fail "the Controls toolbar does not float on a ${screen_width}-pixel screen"
settle # the window manager's last moves
main=$(window_named "Vantrel") # the main window's title is the shortest; it is matched first only if exact
for id in $(stacking); do [ "$(title "$id")" = "Vantrel" ] && main=$id; done
source_pane=$(window_named "Vantrel - Zelq")
notation_pane=$(window_named "Vantrel - Place Notation")
controls=$(window_named "Vantrel - Method and Zoom")

# --- In front after a click on the braid ---
read -r left top right bottom < <(frame_of "$main")
xdotool mousemove $((left + 100)) $((bottom - 100)) click 1
settle
order=$(stacking)
position() { grep -n -x "$1" <<<"$order" | cut -d: -f1; }
for id in "$source_pane" "$notation_pane" "$controls"; do
    [ "$(position "$id")" -gt "$(position "$main")" ] ||
        fail "\"$(title "$id")\" is behind the main window after a click on the braid"
done

# --- Frames on the screen, panes beside the window ---
declare -A frames
for id in "$main" "$source_pane" "$notation_pane" "$controls"; do
    read -r l t r b < <(frame_of "$id")
    frames[$id]="$l $t $r $b"
    [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ "$r" -le "$screen_width" ] && [ "$b" -le "$screen_height" ] ||
        fail "\"$(title "$id")\" leaves the screen: frame $l,$t to $r,$b"
done
overlap() {
    local a=(${frames[$1]}) b=(${frames[$2]})
    [ "${a[0]}" -lt "${b[2]}" ] && [ "${b[0]}" -lt "${a[2]}" ] && [ "${a[1]}" -lt "${b[3]}" ] &&
        [ "${b[1]}" -lt "${a[3]}" ]
}
for pair in "$main $source_pane" "$main $notation_pane" "$source_pane $notation_pane"; do
    set -- $pair
    ! overlap "$1" "$2" || fail "\"$(title "$1")\" and \"$(title "$2")\" overlap"
done

# --- In front after clicks on the title bar ---
# The window manager raises the window a click on its title bar lands on; it keeps the window's
# utility windows above it only if they are linked to it. Half the clicks follow one on the
# braid, as a user goes from one to the other.
owned_behind() { # the titles of the panes and floating bars behind the main window, if any
    local order id seen_main=0
    order=$(stacking)
    for id in $order; do
        if [ "$id" = "$main" ]; then
            seen_main=1
        elif [ $seen_main = 1 ]; then
            continue
        else
            case "$(title "$id")" in "Vantrel - "* | Options) echo "$(title "$id")" ;; esac
        fi
    done
}
read -r left top right bottom < <(frame_of "$main")
behind=0
title_clicked=0 # when the last click on the title bar ended
for click in $(seq 1 20); do
    if [ $((click % 2)) = 0 ]; then
        xdotool mousemove $((left + 100)) $((bottom - 100)) click 1
        settle
    fi
    # No two clicks on the title bar make a double click, which would maximise the window: the
    # window manager takes two within 0.5 s for one.
    while (($(microseconds) - title_clicked < 700000)); do sleep 0.05; done
    xdotool mousemove $((left + 100)) $((top + 9)) click 1
    title_clicked=$(microseconds)
    settle
    hidden=$(owned_behind)
    if [ -n "$hidden" ]; then
        behind=$((behind + 1))
        echo "title-bar click $click: behind the main window: $hidden" >&2
    fi
done
[ $behind = 0 ] || fail "$behind of 20 clicks on the title bar hid panes or toolbars"

# --- A choice in the floating Method list gives the keys back to the main window ---
# The list stands at the left of the Controls bar; its items drop below it.
choose_method() { # choose_method keys|mouse
    local l t r b
    read -r l t r b < <(frame_of "$controls")
    xdotool mousemove $((l + 150)) $((b - 15)) click 1
    wait_for 5 popup_shown || fail "a click on the Method list did not drop it down"
    if [ "$1" = keys ]; then
        xdotool key Down Return
    else
        xdotool mousemove $((l + 150)) $((b + 30)) sleep 0.3 click 1
    fi
    wait_for 5 eval '! popup_shown' || fail "a choice by $1 in the Method list left it down"
    settle
    [ "$(xdotool getactivewindow)" = "$((main))" ] ||
        fail "after a choice by $1 in the Method list, the main window is not the active one"
}
choose_method keys
choose_method mouse

# --- Floating toolbars never cover one another, however the main window is sized ---
floating_bars() { # the ids of the floating toolbars shown
    local id
    for id in $(stacking); do
        case "$(title "$id")" in "Vantrel - Status" | "Vantrel - Method and Zoom" | Options) echo "$id" ;; esac
    done
}
main_is() { [ "$(xwininfo -id "$main" | awk '/Width:/ {print $NF}')" = "$1" ]; }
size_main() { # size_main WIDTH: the main window's inside WIDTH pixels wide, its height kept
    xdotool windowsize "$main" "$1" "$(xwininfo -id "$main" | awk '/Height:/ {print $NF}')"
    wait_for 5 main_is "$1" || fail "the main window did not take the width $1"
    settle
}
bars_apart() { # bars_apart WIDTH: after sizing the main window to WIDTH
    local bars a b
    bars=($(floating_bars))
    for a in "${bars[@]}"; do frames[$a]=$(frame_of "$a"); done
    for a in "${bars[@]}"; do
        for b in "${bars[@]}"; do
            [ "$a" \< "$b" ] || continue
            ! overlap "$a" "$b" ||
                fail "at $1 pixels wide, \"$(title "$a")\" and \"$(title "$b")\" overlap: ${frames[$a]} and ${frames[$b]}"
        done
    done
    # The highest bar, the Method list's, has nothing above it: it stands at its own point.
    read -r _ t _ _ <<<"${frames[$(window_named "Vantrel - Method and Zoom")]}"
    [ "$t" = 100 ] || fail "at $1 pixels wide, the Method and Zoom bar's frame stands at y $t, not 100"
    echo "at $1 pixels wide: ${#bars[@]} floating bars apart"
}
main_width=$(xwininfo -id "$main" | awk '/Width:/ {print $NF}')
for width in 500 700 300; do
    size_main $width
    bars_apart $width
done
size_main "$main_width"
controls=$(window_named "Vantrel - Method and Zoom")

# --- A floating toolbar closed by its frame comes back ---
close_controls() {
    wmctrl -i -c "$controls"
    wait_for 5 bash -c "! xwininfo -id $controls | grep -q IsViewable" ||
        fail "the close box did not close the floating toolbar"
}
close_controls
xdotool windowactivate --sync "$main" key F8
wait_for 5 mapped "$controls" || fail "F8 did not bring back the closed toolbar"
close_controls
xdotool windowactivate --sync "$main" key alt+v
wait_for 5 popup_shown || fail "Alt+V did not open the View menu"
xdotool key c
wait_for 5 mapped "$controls" || fail "View > Controls did not bring back the closed toolbar"
echo "windows reachable on ${screen_width} x ${screen_height}"
