#!/usr/bin/env bash
# install_test CMAKE BUILD_DIR: `cmake --install` lays out a prefix that works wherever it is
# moved: the programs, libzelq with its SONAME, the launcher, MIME type, icon and guides.
set -euo pipefail
cmake=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "install_test: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$scratch/first" >/dev/null
mv "$scratch/first" "$scratch/moved" # the programs must not depend on where they were installed
prefix=$scratch/moved

for file in bin/vantrel bin/zelq \
    share/applications/vantrel.desktop share/mime/packages/vantrel.xml \
    share/icons/hicolor/scalable/apps/vantrel.svg \
    share/doc/vantrel/guide/index.html share/doc/vantrel/zelq.md; do
    [ -e "$prefix/$file" ] || fail "missing $file"
done

library=$(find "$prefix/lib" -maxdepth 1 -name 'libzelq.so.*.*' | head -n 1)
[ -n "$library" ] || fail "no libzelq.so.X.Y under lib/"
soname=$(objdump -p "$library" | awk '/SONAME/ { print $2 }')
[ -n "$soname" ] && [ -e "$prefix/lib/$soname" ] || fail "libzelq has no SONAME link ($soname)"

for program in vantrel zelq; do
    headers=$(objdump -p "$prefix/bin/$program")
    grep -q 'R.*PATH.*\$ORIGIN/\.\./lib' <<<"$headers" ||
        fail "$program finds no libraries beside its own bin/"
    resolved=$(ldd "$prefix/bin/$program" | awk '/libzelq/ { print $3 }')
    [ -n "$resolved" ] && [ "$(realpath "$resolved")" = "$(realpath "$prefix/lib/$soname")" ] ||
        fail "$program loads libzelq from '$resolved'"
    version=$("$prefix/bin/$program" --version) || fail "$program --version failed"
    [ -n "$version" ] || fail "$program --version printed nothing"
done

desktop=$prefix/share/applications/vantrel.desktop
grep -qx 'Exec=vantrel %F' "$desktop" || fail "the launcher does not pass files"
grep -qx 'MimeType=text/x-zelq;' "$desktop" || fail "the launcher has no method file type"
grep -q '<glob pattern="\*\.zelq"/>' "$prefix/share/mime/packages/vantrel.xml" ||
    fail "the MIME type does not claim *.zelq"
if command -v update-mime-database >/dev/null; then
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "MIME package rejected"
    grep -q 'text/x-zelq:\*\.zelq' "$prefix/share/mime/globs" || fail "*.zelq not in globs"
fi
echo "install_test: installed layout works from $prefix"
