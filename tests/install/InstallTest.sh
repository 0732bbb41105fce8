#!/usr/bin/env bash
# install_test CMAKE BUILD_DIR SOURCE_DIR: `cmake --install` lays out a prefix that works
# wherever it is moved: the programs, libzelq with its SONAME, the launcher, MIME type, icon,
# guides, the method library the program finds beside itself, and the colour tool beside it.
set -euo pipefail
cmake=$1
build=$2
source=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "install_test: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$scratch/first" >/dev/null
mv "$scratch/first" "$scratch/moved" # the programs must not depend on where they were installed
prefix=$scratch/moved

for file in bin/vantrel bin/zelq bin/tintrax bin/zelq-test \
    share/applications/vantrel.desktop share/mime/packages/vantrel.xml \
    share/icons/hicolor/scalable/apps/vantrel.svg \
    share/doc/vantrel/guide/index.html share/doc/vantrel/zelq.md share/doc/vantrel/tintrax.png \
    share/doc/vantrel/zelq-test.png \
    share/doc/vantrel/follow.png \
    share/vantrel/methods/order.txt; do
    [ -e "$prefix/$file" ] || fail "missing $file"
done

library=$(find "$prefix/lib" -maxdepth 1 -name 'libzelq.so.*.*' | head -n 1)
[ -n "$library" ] || fail "no libzelq.so.X.Y under lib/"
soname=$(objdump -p "$library" | awk '/SONAME/ { print $2 }')
[ -n "$soname" ] && [ -e "$prefix/lib/$soname" ] || fail "libzelq has no SONAME link ($soname)"

for program in vantrel zelq zelq-test; do
    headers=$(objdump -p "$prefix/bin/$program")
    grep -q 'R.*PATH.*\$ORIGIN/\.\./lib' <<<"$headers" ||
        fail "$program finds no libraries beside its own bin/"
    resolved=$(ldd "$prefix/bin/$program" | awk '/libzelq/ { print $3 }')
    [ -n "$resolved" ] && [ "$(realpath "$resolved")" = "$(realpath "$prefix/lib/$soname")" ] ||
        fail "$program loads libzelq from '$resolved'"
    version=$("$prefix/bin/$program" --version) || fail "$program --version failed"
    [ -n "$version" ] || fail "$program --version printed nothing"
done

# Tools ▸ Colour Adjustment starts the colour tool from vantrel's own folder, with "tp".
[ -x "$prefix/bin/tintrax" ] || fail "tintrax is not an executable beside vantrel"
version=$("$prefix/bin/tintrax" --version) || fail "tintrax --version failed"
[ "$version" = "tintrax $("$prefix/bin/vantrel" --version | head -n 1 | cut -d" " -f2)" ] ||
    fail "tintrax --version printed: $version"
if "$prefix/bin/tintrax" tp --no-such-option 2>/dev/null; then
    fail "tintrax took an unknown argument"
fi

desktop=$prefix/share/applications/vantrel.desktop
grep -qx 'Exec=vantrel %F' "$desktop" || fail "the launcher does not pass files"
grep -qx 'MimeType=text/x-zelq;' "$desktop" || fail "the launcher has no method file type"
grep -q '<glob pattern="\*\.zelq"/>' "$prefix/share/mime/packages/vantrel.xml" ||
    fail "the MIME type does not claim *.zelq"
if command -v update-mime-database >/dev/null; then
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "MIME package rejected"
    grep -q 'text/x-zelq:\*\.zelq' "$prefix/share/mime/globs" || fail "*.zelq not in globs"
fi
# The method library: every method file of the source tree is installed, and the installed
# program takes one by its file name from any folder, not the source tree's copy.
methods=$prefix/share/vantrel/methods
for file in "$source"/methods/*.zelq; do
    [ -e "$file" ] || continue
    cmp -s "$file" "$methods/$(basename "$file")" || fail "methods/$(basename "$file") not installed"
done
cp "$source/tests/data/bundled/little-bob.zelq" "$methods/install-check-bob.zelq"
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
rows=$("$prefix/bin/vantrel" --rows install-check-bob --stage 6 --changes 4) ||
    fail "vantrel --rows install-check-bob did not find the installed library's file"
[ "$rows" = "$(printf '123456\n214365\n241635\n426153\n462135')" ] ||
    fail "vantrel --rows install-check-bob printed: $rows"

# A first start, here through --export-png, catalogues the installed library.
export XDG_CONFIG_HOME=$scratch/config
"$prefix/bin/vantrel" --export-png "$scratch/braid.png" --method install-check-bob.zelq \
    --width 120 --height 60 || fail "vantrel --export-png --method install-check-bob.zelq failed"
grep -q "^1=$methods/" "$XDG_CONFIG_HOME/Qerano/Vantrel.conf" ||
    fail "the first start did not catalogue the installed library"

if [ -e "$source/methods/plain-bob.zelq" ]; then
    rows=$("$prefix/bin/vantrel" --rows plain-bob --stage 6) ||
        fail "vantrel --rows plain-bob --stage 6 failed"
    [ "$(head -n 2 <<<"$rows")" = "$(printf '123456\n214365')" ] ||
        fail "vantrel --rows plain-bob --stage 6 printed: $rows"
else
    echo "install_test: methods/plain-bob.zelq is not in the source tree yet; its check skipped"
fi
# The standard touches are installed, and the installed program proves them with the
# installed methods and calls table.
[ -e "$prefix/share/vantrel/methods/calls.tsv" ] || fail "missing share/vantrel/methods/calls.tsv"
[ -e "$prefix/share/doc/vantrel/touches.md" ] || fail "missing share/doc/vantrel/touches.md"
for file in "$source"/touches/*.touch; do
    installed=$prefix/share/vantrel/touches/$(basename "$file")
    cmp -s "$file" "$installed" || fail "touches/$(basename "$file") not installed"
    proof=$("$prefix/bin/vantrel" --prove "$installed") ||
        fail "vantrel --prove $(basename "$file") printed: $proof"
done
# Every page and picture the installed guide points to is installed beside it.
guide=$prefix/share/doc/vantrel/guide/index.html
for target in $(grep -o '\(href\|src\)="[^"#:]*"' "$guide" | sed 's/^[a-z]*="//; s/"$//'); do
    [ -e "$(dirname "$guide")/$target" ] || fail "the installed guide points to $target, which is not installed"
done
# The guide's picture of the Find dialog comes with it; the Council's methods library, whose
# licence is not stated, never does: users import their own copy.
[ -e "$prefix/share/doc/vantrel/guide/find-method.png" ] || fail "missing guide/find-method.png"
council=$(find "$prefix" -iname '*cccbr*' -o -iname 'methods-library*' -o -path '*/library/*.xml')
[ -z "$council" ] || fail "the methods library is installed: $council"
echo "install_test: installed layout works from $prefix"
