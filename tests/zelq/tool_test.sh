#!/usr/bin/env bash
# The zelq tool: output, stderr format and exit status, one case a line.
# Usage: tool_test.sh ZELQ_TOOL METHODS_DIR
set -uo pipefail
tool=$1
methods=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# check NAME RC STDOUT STDERR STDIN ARGS... — STDOUT and STDERR are exact; "*" accepts any.
check() {
    local name=$1 rc=$2 out=$3 err=$4 input=$5
    shift 5
    local got_out got_err got_rc
    got_out=$(printf '%s' "$input" | "$tool" "$@" 2>"$scratch/err")
    got_rc=$?
    got_err=$(cat "$scratch/err")
    if [ "$got_rc" != "$rc" ] || { [ "$out" != "*" ] && [ "$got_out" != "$out" ]; } ||
        { [ "$err" != "*" ] && [ "$got_err" != "$err" ]; }; then
        echo "FAIL $name: zelq $*"
        echo "  exit   $got_rc (expected $rc)"
        echo "  stdout '$got_out' (expected '$out')"
        echo "  stderr '$got_err' (expected '$err')"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

bob=$methods/plain-bob-minor.zelq
printf '@("T",1,~,1)'"'x1[n]'"'Z' > "$scratch/bad.zelq"
printf '@("T",1,~,1)!(1,2147483647,1,'"'x'"').' > "$scratch/runaway.zelq"
printf '@("T",1,~,1)'"'x'"'\0Z' > "$scratch/zero.zelq"
# The end command stands past the 32767 bytes that are run.
{ printf '@("T",1,~,1){'; head -c 40000 /dev/zero | tr '\0' c; printf "}'x'."; } > "$scratch/long.zelq"

check fileStage6      0 "x16x16x16x16x16x12" "" "" --stage 6 "$bob"
check defaultStage8   0 "x18x18x18x18x18x18x18x12" "" "" "$bob"
check optionEquals    0 "x14x14x14x12" "" "" --stage=4 "$bob"
check stdinImplicit   0 "x16x16x16x16x16x12" "" "$(cat "$bob")" --stage 6
check stdinDash       0 "x16x16x16x16x16x12" "" "$(cat "$bob")" --stage 6 -
check wide            0 "x{1}{6}x{1}{6}x{1}{6}x{1}{6}x{1}{6}x{1}{2}" "" "" --wide --stage 6 "$bob"
check wideAbove33     0 "*" "" "" --stage 34 "$bob"
check shorthandFlags  0 "&x16x16x16 +12" "" "" --flags 53 --stage 6 "$bob"
check dashFlags       0 "-16-16-16-16-16-12" "" "" --flags 48 --stage 6 "$bob"
check emptyNotation   0 "" "" '@("None",2,~,1).' --stage 6
check methodError     1 "" "zelq: $scratch/bad.zelq: Unknown command. (error 11)" "" "$scratch/bad.zelq"
check stdinError      1 "" "zelq: <stdin>: Header command missing. Is this valid Zelq? (error 10)" "'x'."
check stageRefused    1 "" "zelq: $bob: Cannot interpret this Zelq: (error 9)" "" --stage 5 "$bob"
check noEndCommand    1 "" "zelq: <stdin>: Unknown error. (error 0)" '@("T",1,~,1)'"'x')"
check runaway         1 "" "zelq: $scratch/runaway.zelq: Place notation too long. (error 13)" "" "$scratch/runaway.zelq"
check evalValue       0 "7" "" "" --eval "1 + 2 * 3"
check evalVariables   0 "4321" "" "" --eval "n*1000 + i*100 + j*10 + k" --n 4 --i 3 --j 2 --k 1
check evalNegative    0 "-2147483648" "" "" --eval "2147483647 + 1"
check evalError       1 "" 'zelq: Syntax error: unexpected token "And 3" at index 2' "" --eval "6 And 3"
check evalDivision    1 "" 'zelq: Parser error: division by 0 (error token is "/ 0")' "" --eval "1 / 0"
check help            0 "*" "" "" --help
check version         0 "*" "" "" --version
check unknownOption   2 "" "zelq: unknown option '--bogus' (try 'zelq --help')" "" --bogus
check fromNotation    0 "$(printf '%s\n' '@("Bob", 6, 6, 0)' \
    '{ Bob on 6 bells, from the place notation x16x16x16,12 }' "\\( 'x16x16x' ) '16' /" "'12'" .)" \
    "" "" --from-notation x16x16x16,12 --stage 6 --name Bob
check notationFault   1 "" "zelq: notation position 3: place 7 is above the stage of 6 bells" "" \
    --from-notation=-37 --stage=6
check notationStage   2 "" "zelq: '--from-notation' needs a stage from 2 to 33, not 40" "" \
    --from-notation -36 --stage 40
check notationNoStage 2 "" "zelq: '--from-notation' needs '--stage N'" "" --from-notation -36
check notationFile    2 "" "zelq: '--from-notation' takes no method file, not 'a.zelq'" "" \
    --from-notation -36 --stage 6 a.zelq
check notationFlags   2 "" "zelq: '--from-notation' takes no '--flags'" "" \
    --from-notation -36 --stage 6 --flags 1
check nameAlone       2 "" "zelq: option '--name' is only for '--from-notation'" "" --name Bob
check zeroByteEnds     1 "" "zelq: $scratch/zero.zelq: End of file encountered unexpectedly. (error 1)" "" "$scratch/zero.zelq"
check first32767Bytes  1 "" "zelq: $scratch/long.zelq: End of file encountered unexpectedly. (error 1)" "" "$scratch/long.zelq"
# Only regular files are read: a device or a FIFO fails at once instead of reading forever or
# waiting for a writer. Standard input is read up to the same limit as a file.
mkfifo "$scratch/fifo"
check endlessDevice   2 "" "zelq: /dev/zero: Cannot read the method file." "" /dev/zero
check fifoNoWriter    2 "" "zelq: $scratch/fifo: Cannot read the method file." "" "$scratch/fifo"
if got=$(timeout 10 "$tool" - </dev/zero 2>&1); [ "$got" = "zelq: <stdin>: End of file encountered unexpectedly. (error 1)" ]; then
    echo "ok   endlessInput"
else
    echo "FAIL endlessInput: zelq - < /dev/zero gave '$got'"
    failures=$((failures + 1))
fi
check missingFile     2 "" "zelq: $scratch/none.zelq: Cannot read the method file." "" "$scratch/none.zelq"
check directory       2 "" "zelq: $scratch: Cannot read the method file." "" "$scratch"
check badStage        2 "" "zelq: option '--stage' needs a whole number, not 'six'" "" --stage six "$bob"
check missingValue    2 "" "zelq: option '--flags' needs a value" "" "$bob" --flags
check twoFiles        2 "*" "*" "" "$bob" "$bob"
check evalWithFile    2 "*" "*" "" --eval 1 "$bob"
check variableNoEval  2 "" "zelq: option '--n' is only for '--eval'" "" --n 3 "$bob"

# The language's worked examples, through the tool: places, crosses, dots, implied places.
H='@("T",1,~,1)'
S='@("T",5,~,2|4,~,2)'
check expressionPlaces 0 "x16x16"    "" "$H'x1[n]x1[n]'." --stage 6
check evenFirstPlace   0 "x14x"      "" "$H'x4x'."        --stage 6
check oddBellsAbove    0 "x36x"      "" "$H'x3x'."        --stage 6
check evenBellsAbove   0 "x3x"       "" "$H'x3x'."        --stage 7
check crossesAsX       0 "xx"        "" "$H'-x'."         --stage 6
check upperCrossDot    0 "x.x"       "" "$H'X.x'."        --stage 6
check dotAfterDot      0 "x.x"       "" "$H'x.''.x'."     --stage 6
check commaIgnored     0 "1436"      "" "$H'14,36'."      --stage 6
check emitsJoined      0 "1436"      "" "$H'14''36'."     --stage 6
check topPlaceFirst    0 "x16x"      "" "$H'x6x'."        --stage 6
check lowerCase        0 "x1ET"      "" "$H'x1e'."        --stage 12
check internalOnly     0 "xx"        "" "$H'x16x'."       --stage 6 --flags 1
check onlyPlaceOne     0 "x1x"       "" "$H'x1x'."        --stage 6 --flags 1
check dashInternal     0 "--"        "" "$H'x16x'."       --stage 6 --flags 0
check dashPlaceOne     0 "-1-"       "" "$H'x1x'."        --stage 6 --flags 0
check wideStage36      0 "x{1}{36}"  "" "$H'x1[n]'."      --stage 36
check emitDivByZero    1 "" "zelq: <stdin>: Evaluator error. (error 2)" "$H'x[n/0]'." --stage 6
# Loops and Switch.
check loopUp           0 "x12x14x16" "" "$H!(2,6,2,'x1[i]')."  --stage 6
check loopDown         0 "x16x14x12" "" "$H!(6,2,-2,'x1[i]')." --stage 6
check loopNoPass       0 "14"        "" "$H!(3,1,1,'x')'14'."  --stage 6
check loopEndInBody    0 "xxx"       "" "$H!(1,3,1,'x'.)"      --stage 6
check loopTopOfRange   0 "xx"        "" "$H!(2147483646,2147483647,1,'x')." --stage 6
check loopZeroStep     1 "" "zelq: <stdin>: A loop step of zero is not possible. (error 8)" \
    "$H!(1,2,0,'x')." --stage 6
check loopFourDeep     1 "" "zelq: <stdin>: Loop command nested too deep. (error 7)" \
    "$H!(1,1,1,!(1,1,1,!(1,1,1,!(1,1,1,'x'))))." --stage 6
check loopBodyFails    1 "" "zelq: <stdin>: Unknown command. (error 11)" "$H!(1,2,1,'x'Z)." --stage 6
check switchFirst      0 "3.1"       "" "$S%('3.1','x14')."    --stage 5
check switchSecond     0 "x14"       "" "$S%('3.1','x14')."    --stage 6
check switchNoQuote    1 "" "zelq: <stdin>: Missing Emit command in Switch command (error 12)" \
    "$S%(x14)." --stage 6
check switchOpening    1 "" "zelq: <stdin>: End of file encountered unexpectedly. (error 1)" \
    "$S%(x14)." --stage 5

"$tool" --version | grep -Eq '^zelq [0-9]+\.[0-9]+\.[0-9]+$' || { echo "FAIL version text"; failures=$((failures + 1)); }

# --help goes to stdout and names both forms of the command.
"$tool" --help | grep -q -- '--eval EXPR' || { echo "FAIL help text"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
