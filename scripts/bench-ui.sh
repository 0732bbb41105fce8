#!/usr/bin/env bash
# Measures the running program on a virtual X server (1920 × 1080, so the braid view is 1200
# pixels wide) at zoom 12: displayed frames a second, rows the braid moves a frame (median and
# largest), changes drawn a second, CPU use while running and while paused, and the time from
# launch to the first change on the screen. The pace is the default, 20 changes a second, and the
# method Plain Bob, as a first start rings it.
#   bash scripts/bench-ui.sh [BUILD_DIR]     (default: build; builds the vantrel target)
#   SPEED=0 bash scripts/bench-ui.sh         the same at "unlimited", as fast as drawing allows
#   ZOOM=0 BELLS=8 NUMBERS=1 bash scripts/bench-ui.sh   Fit on 8 bells with bell numbers:
#                                            120-pixel cells in the 1200-pixel view
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
run_seconds=12   # whole run
pause_at=7       # the braid pauses here; the seconds before it are the running figures

if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
fi
if ! output=$(cmake --build "$build" --target vantrel 2>&1); then
    echo "$output" >&2 # the build's errors, shown only when it fails
    exit 1
fi

config=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$config" "$log"' EXIT
mkdir -p "$config/Qerano"
# No "Defaults": the run is a first start, which catalogues the methods that come with Vantrel
# and rings the first of them, Plain Bob, as a new user sees it. The values below are kept.
cat > "$config/Qerano/Vantrel.conf" <<CONF
[Config]
Beep=0
Show Treble=1
Show Tenor=0
Show Info=1
Show Controls=1
Show Options=1
Zoom=${ZOOM:-12}
Bells=${BELLS:-0}
Bell Numbers=${NUMBERS:-0}
Speed=${SPEED:-20}
CONF

export XDG_CONFIG_HOME=$config VANTREL_BENCH_LOG=1 VANTREL_BENCH_PAUSE_AT=$pause_at
export VANTREL_BENCH_CLOSE_AT=$run_seconds
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    echo "launch-epoch-ms $(date +%s%3N)"
    exec timeout 60 "$1"' _ "$build/app/shell/vantrel" > "$log"

awk -v pause_at="$pause_at" -v zoom="${ZOOM:-12}" -v bells="${BELLS:-0}" '
    /^launch-epoch-ms/ { launch = $2 }
    /^first-change-epoch-ms/ { first = $2 }
    /^t / {
        t = $2; changes = $4; paints = $6; cpu = $8; paused = $10
        frames = $12; median = $14; largest = $16
        if (!paused && t > 2 && t <= pause_at) {
            rc += changes; rp += paints; rcpu += cpu; rf += frames; rn++
            medians[rn] = median
            if (largest > rmax) rmax = largest
        }
        if (paused && t > pause_at + 1) { pcpu += cpu; pn++ }
    }
    END {
        if (first == "" || rn == 0) { print "no measurements taken"; exit 1 }
        for (i = 2; i <= rn; i++) { # insertion sort: mawk has no asort
            v = medians[i]; for (j = i - 1; j >= 1 && medians[j] > v; j--) medians[j + 1] = medians[j]
            medians[j + 1] = v
        }
        n = rn
        printf "launch to first change drawn: %d ms\n", first - launch
        printf "displayed frames per second: %.1f\n", rf / rn
        printf "rows moved per frame: median %d, largest %d\n", medians[int((n + 1) / 2)], rmax
        printf "changes drawn per second (zoom %s, bells %s, 1200-pixel view): %.0f\n",
               zoom == 0 ? "Fit" : zoom, bells == 0 ? "Fit" : bells, rc / rn
        printf "view repaints per second: %.0f\n", rp / rn
        printf "CPU while running: %.0f%%\n", 100 * rcpu / rn
        if (pn > 0) printf "CPU while paused: %.1f%%\n", 100 * pcpu / pn
    }' "$log"
