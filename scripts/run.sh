#!/usr/bin/env bash
# Builds Vantrel and runs it. Without a display it runs on a virtual X server for a few
# seconds, saves a screenshot when ImageMagick or xwd is installed, and closes the program as a
# session's end would (SIGTERM); the script fails when the program does not exit cleanly.
#   bash scripts/run.sh [vantrel arguments...]     e.g. methods/stedman.zelq
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
vantrel_install_deps
vantrel_build build -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/app/shell/vantrel "$@"
fi
echo "No display found: running on a virtual X server for 5 seconds."
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    ./build/app/shell/vantrel "$@" & pid=$!
    sleep 5
    if command -v import >/dev/null && import -window root build/screenshot.png 2>/dev/null; then
        echo "Screenshot: build/screenshot.png"
    elif ! command -v xwd >/dev/null; then
        echo "No screenshot: neither ImageMagick nor xwd (Debian package x11-apps) is installed."
    elif xwd -root -silent > build/screenshot.xwd; then
        # ImageMagick makes a PNG of it where installed; the XWD file is kept either way.
        if convert build/screenshot.xwd build/screenshot.png 2>/dev/null &&
            [ -s build/screenshot.png ]; then
            echo "Screenshot: build/screenshot.png"
        else
            echo "Screenshot: build/screenshot.xwd"
        fi
    fi
    kill -TERM $pid
    status=0
    wait $pid || status=$?
    echo "vantrel exited with status $status."
    exit $status' _ "$@"
