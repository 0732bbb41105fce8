#!/usr/bin/env bash
# library_command_test VANTREL DATA: `vantrel --import-library` and `--find` without a window,
# and an imported method's title taken by --rows and --export-png, in a data folder of the
# test's own. A bad file fails with its reason and leaves the index imported before in use.
set -euo pipefail
vantrel=$1
data=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "library_command_test: $*" >&2
    exit 1
}
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
index=$XDG_DATA_HOME/Qerano/Vantrel/methods-library.index

# Before any import: --find says how to import, and exits 1.
if "$vantrel" --find camb 2>"$scratch/err"; then fail "--find without an index succeeded"; fi
grep -q "no methods library has been imported" "$scratch/err" || fail "$(cat "$scratch/err")"

"$vantrel" --import-library "$data/small.zip" >"$scratch/out" || fail "import failed"
grep -q "^5 methods imported from small.zip" "$scratch/out" || fail "$(cat "$scratch/out")"
[ -f "$index" ] || fail "no index at $index"

# Words in any order, as prefixes, any case; --stage narrows.
"$vantrel" --find "MIN s CAMB" >"$scratch/found"
[ "$(cat "$scratch/found")" = $'Cambridge Surprise Minor\t6\tSurprise\t24\t156342' ] ||
    fail "--find gave: $(cat "$scratch/found")"
"$vantrel" --find "bob" --stage 8 | cut -f1 >"$scratch/found"
[ "$(cat "$scratch/found")" = $'Little Bob Major\nSt Clement\'s College Bob Major' ] ||
    fail "--find --stage gave: $(cat "$scratch/found")"
if "$vantrel" --find camb --stage 99 2>/dev/null; then fail "--stage 99 accepted"; fi

# Each bad file: exit 1, its reason, and the index as it was.
cp "$index" "$scratch/index-before"
for bad in not-xml.xml:"not an XML file" wrong-namespace.xml:"not a methods library" \
           truncated.xml:"ends early" no-xml.zip:"no .xml file"; do
    file=${bad%%:*}
    reason=${bad#*:}
    if "$vantrel" --import-library "$data/$file" 2>"$scratch/err"; then fail "$file imported"; fi
    grep -q "$reason" "$scratch/err" || fail "$file: $(cat "$scratch/err")"
    cmp -s "$index" "$scratch/index-before" || fail "$file changed the index"
done

# A query with no word would list the whole library: refused as an empty one is.
for query in "" ".*" "!?"; do
    status=0
    "$vantrel" --find "$query" >"$scratch/out" 2>"$scratch/err" || status=$?
    [ "$status" -eq 2 ] || fail "--find \"$query\" exited $status"
    grep -q "needs a word of a title" "$scratch/err" || fail "$query: $(cat "$scratch/err")"
    [ ! -s "$scratch/out" ] || fail "--find \"$query\" listed methods"
done

# A FIFO in place of the index is refused at once, not waited on.
mv "$index" "$scratch/index-kept"
mkfifo "$index"
status=0
timeout 10 "$vantrel" --find camb 2>"$scratch/err" || status=$?
[ "$status" -eq 1 ] || fail "--find on a FIFO index exited $status"
grep -q "not a regular file" "$scratch/err" || fail "$(cat "$scratch/err")"
rm "$index"
mv "$scratch/index-kept" "$index"

# --rows by title: rung at the method's own stage (not the default 8) to its lead head and
# on round to rounds: Cambridge Surprise Minor is five leads of 24 changes.
"$vantrel" --rows "cambridge surprise minor" >"$scratch/rows"
[ "$(sed -n 25p "$scratch/rows")" = 156342 ] || fail "lead head $(sed -n 25p "$scratch/rows")"
[ "$(wc -l <"$scratch/rows")" -eq 121 ] || fail "$(wc -l <"$scratch/rows") rows"
[ -f "$XDG_DATA_HOME/Qerano/Vantrel/methods/cambridge-surprise-minor.zelq" ] ||
    fail "no converted file"
# A name that is neither a file, a bundled method nor a title still fails as before.
if "$vantrel" --rows "No Such Method" 2>/dev/null; then fail "an unknown title rang"; fi

"$vantrel" --export-png "$scratch/little.png" --method "Little Bob Major" --width 200 ||
    fail "--export-png by title failed"
[ -s "$scratch/little.png" ] || fail "no picture"
# Wider than the picture shows: the stage and the way out are named.
if "$vantrel" --export-png "$scratch/narrow.png" --method "Little Bob Major" --width 40 \
    2>"$scratch/err"; then fail "8 bells drawn in 40 pixels"; fi
grep -q "is rung on 8 bells" "$scratch/err" || fail "$(cat "$scratch/err")"
echo "library_command_test: passed"
