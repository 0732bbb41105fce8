#!/usr/bin/env bash
# Builds Vantrel and runs it. Without a display it runs on a virtual X server for a few
# seconds and saves a screenshot instead.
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
    xwd -root -silent > build/screenshot.xwd 2>/dev/null || true
    kill $pid; wait $pid 2>/dev/null || true' _ "$@"
echo "Done."
