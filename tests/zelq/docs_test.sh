#!/usr/bin/env bash
# Runs the examples of the language guide through the zelq tool. A ```zelq block holds a
# method; each following ```output block lists commands ("$ zelq ARGS", the method on standard
# input) with the lines they print (standard output and error together). A line starting
# "zelq: " marks a run expected to fail.
# Usage: docs_test.sh ZELQ_TOOL GUIDE
set -uo pipefail
tool=$1
guide=$2
failures=0
examples=0
method=""
block=""     # the kind of fenced block being read, or empty outside one
content=""
command=""
expected=""

finish_command() {
    [ -n "$command" ] || return 0
    local -a args
    eval "args=($command)"
    local got rc
    got=$("$tool" "${args[@]}" 2>&1 <<<"$method")
    rc=$?
    local want_rc=0
    if grep -q '^zelq: ' <<<"$expected"; then want_rc=1; fi
    examples=$((examples + 1))
    if [ "$got" != "${expected%$'\n'}" ] || { [ "$want_rc" -eq 0 ] && [ "$rc" -ne 0 ]; } ||
        { [ "$want_rc" -ne 0 ] && [ "$rc" -eq 0 ]; }; then
        echo "FAIL line $line_no: zelq $command"
        echo "--- method:"; echo "$method"
        echo "--- expected:"; echo "${expected%$'\n'}"
        echo "--- got (exit $rc):"; echo "$got"
        failures=$((failures + 1))
    fi
    command=""
    expected=""
}

line_no=0
while IFS= read -r line || [ -n "$line" ]; do
    line_no=$((line_no + 1))
    if [ -z "$block" ]; then
        case $line in
        '```zelq') block=zelq; content="" ;;
        '```output') block=output ;;
        '```'*) block=other ;;
        esac
        continue
    fi
    if [ "$line" = '```' ]; then
        case $block in
        zelq) method=$content ;;
        output) finish_command ;;
        esac
        block=""
        continue
    fi
    case $block in
    zelq) content+="$line"$'\n' ;;
    output)
        if [[ $line == '$ zelq'* ]]; then
            finish_command
            command=${line#'$ zelq'}
        else
            expected+="$line"$'\n'
        fi
        ;;
    esac
done < "$guide"

echo "$examples examples run, $failures failed"
[ "$examples" -gt 0 ] && [ "$failures" -eq 0 ]
