#!/usr/bin/env bash
# command_line_test VANTREL METHOD_FILE: `vantrel FILE` catalogues the file and rings it, as a
# file manager's "Open with" does, and `vantrel --post` reaches that running program. Ended by
# a signal, the program closes as a user's close does and exits 0; one ignored from the start
# (nohup) stays ignored.
set -euo pipefail
vantrel=$1
method=$(realpath "$2")
scratch=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "command_line_test: $*" >&2
    exit 1
}
export XDG_CONFIG_HOME=$scratch/config

# The program's timing log (see BenchLog.h) names the moment its first change is on the screen.
wait_for_first_change() {
    for _ in $(seq 200); do
        grep -q '^first-change-epoch-ms' "$scratch/log" && return
        sleep 0.05
    done
    fail "no change drawn: $(cat "$scratch/log")"
}

# SIGTERM (a session ending) and SIGHUP (its terminal closing) once the braid is on the screen.
# (SIGINT would reach no background program here: a script starts those ignoring it.)
for signal in TERM HUP; do
    VANTREL_BENCH_LOG=1 "$vantrel" >"$scratch/log" 2>&1 &
    pid=$!
    wait_for_first_change
    kill -s "$signal" "$pid"
    status=0
    timeout 20 tail --pid="$pid" -f /dev/null || fail "SIG$signal did not end the program"
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "SIG$signal ended the program with status $status"
done

VANTREL_BENCH_LOG=1 nohup "$vantrel" >"$scratch/log" 2>&1 &
pid=$!
wait_for_first_change
kill -s HUP "$pid"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "SIGHUP ended a program started with nohup"
kill -s TERM "$pid"
wait "$pid" || fail "SIGTERM ended the nohup program with status $?"
pid=

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    echo "command_line_test: no session bus (run under dbus-run-session); the bus checks skipped"
    exit 0
fi

"$vantrel" --post 0x8001 2>"$scratch/err" && fail "--post succeeded with no program running"
grep -q "no running Vantrel" "$scratch/err" || fail "--post without a program: $(cat "$scratch/err")"

# A later start's settings with an empty catalogue: the first starts above catalogued the
# bundled methods, whose names the file could repeat.
settings=$XDG_CONFIG_HOME/Qerano/Vantrel.conf
printf '[Config]\nDefaults=1\nBeep=0\n' >"$settings"
(cd "$(dirname "$method")" && exec "$vantrel" "$(basename "$method")") &
pid=$!
for _ in $(seq 200); do
    grep -qxF "1=$method" "$settings" 2>/dev/null && break
    sleep 0.05
done
grep -qxF "1=$method" "$settings" || fail "the file named on the command line was not catalogued"
for _ in $(seq 400); do
    "$vantrel" --post 0x8001 2>/dev/null && break
    sleep 0.05
done
"$vantrel" --post 0x8001 || fail "the running program did not answer --post"
status=0
"$vantrel" --post 0x8004 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "--post 0x8004 ended with $status, not 2"
kill -0 "$pid" || fail "the program ended"
echo "command_line_test: closed on SIGTERM and SIGHUP, catalogued $method and answered --post"
