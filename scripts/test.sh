#!/usr/bin/env bash
# Builds Vantrel and runs every test: a plain build, a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets for a fixed number of runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
vantrel_install_deps

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

# The tests run side by side, one per processor: many of them wait on an X server, a sound
# server or a child program more than they compute. Tests that share something hold a
# RESOURCE_LOCK; the live player's, which times strikes to the millisecond, runs alone
# (RUN_SERIAL).
jobs=$(nproc)

echo "== plain build"
vantrel_build build -DVANTREL_TESTS=ON -DVANTREL_BENCH=ON -DVANTREL_WERROR=ON
(cd build && dbus-run-session -- ctest --no-tests=error --output-on-failure --timeout 300 \
    --parallel "$jobs")

echo "== sanitizer build"
vantrel_build build-asan -DVANTREL_SANITIZE=ON -DVANTREL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON
(cd build-asan && dbus-run-session -- ctest --no-tests=error --output-on-failure --timeout 600 \
    --parallel "$jobs")

echo "== fuzz targets"
# libFuzzer comes with clang; CXX is read when the directory is first configured.
CXX=clang++ vantrel_build build-fuzz -DVANTREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    corpus_dir="fuzz/corpus/$(basename "$target")"
    args=(-runs=20000 -max_len=4096 -timeout=10 -rss_limit_mb=1024)
    # New inputs go to a scratch folder, so the checked-in seeds stay as they are.
    scratch=$(mktemp -d)
    if [ -d "$corpus_dir" ]; then
        "$target" "${args[@]}" "$scratch" "$corpus_dir"
    else
        "$target" "${args[@]}" "$scratch"
    fi
    rm -rf "$scratch"
done
echo "All tests passed."
