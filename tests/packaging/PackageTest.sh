#!/usr/bin/env bash
# PackageTest.sh CPACK BUILD_DIR SOURCE_DIR VERSION: `cpack -G DEB` packages the built tree;
# the package holds the programs, libzelq, the desktop files, the methods, the guide and the
# manual pages and nothing for building against the library; its control fields are complete;
# lintian finds no error and every warning it gives is explained in docs/packaging.md; the
# packaged programs print the project's version, and their manual pages agree with --help.
set -euo pipefail
cpack=$1
build=$2
source=$3
version=$4
here=$(dirname "$0")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "package_test: $*" >&2
    exit 1
}

# The tree is built already: cpack only installs it into its staging folder and packs it.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$scratch/out/vantrel_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/out")"

# Control fields: named as the package is, and dependencies read from the programs.
control=$(dpkg-deb -I "$deb" control)
field() {
    sed -n "s/^$1: //p" <<<"$control"
}
[ "$(field Package)" = vantrel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
# A homepage only when one is named at configure time, and never a placeholder.
homepage=$(field Homepage)
[ -z "$homepage" ] || [[ "$homepage" =~ ^https:// && ! "$homepage" =~ \.example(\.|/|$) ]] ||
    fail "Homepage: $homepage"
[ -n "$(field Description)" ] || fail "no Description"
grep -q '^ [A-Za-z]' <<<"$control" || fail "the Description has no extended text"
# "libc6 (>= 2.35), libqt6core6 (>= 6.4.0)" → one package name a line
depends=$(field Depends | sed 's/ ([^)]*)//g; s/, /\n/g')
for dependency in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6; do
    grep -qxF "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $(field Depends)"
done
grep -q '^activate-noawait ldconfig' <(dpkg-deb -I "$deb" triggers 2>/dev/null) ||
    fail "libzelq comes without the ldconfig trigger"
for script in preinst postinst prerm postrm; do
    if dpkg-deb -I "$deb" "$script" >/dev/null 2>&1; then
        fail "the package has a $script script; the ldconfig trigger needs none"
    fi
done

# The licence: LICENSE's GPL-3.0-or-later, named in Debian's copyright format.
grep -q 'GNU GENERAL PUBLIC LICENSE' "$source/LICENSE" &&
    grep -q 'Version 3, 29 June 2007' "$source/LICENSE" || fail "LICENSE is not the GNU GPL 3"
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vantrel/copyright)
format=https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
grep -qx "Format: $format" <<<"$copyright" ||
    fail "the copyright file is not in Debian's machine-readable format"
grep -qx 'License: GPL-3.0-or-later' <<<"$copyright" ||
    fail "the copyright file names no GPL-3.0-or-later"
grep -q '/usr/share/common-licenses/GPL-3' <<<"$copyright" ||
    fail "the copyright file does not say where the licence's text is"
if grep -qi 'all rights reserved\|not yet chosen' <<<"$copyright"; then
    fail "the copyright file still withholds the rights the licence grants"
fi

# Contents: every file owned by root, all under /usr, and what an install needs.
listing=$(dpkg-deb -c "$deb")
owners=$(awk '{ print $2 }' <<<"$listing" | sort -u)
[ "$owners" = root/root ] || fail "files owned by: $owners"
paths=$(awk '{ print $6 }' <<<"$listing")
if grep -v '^\./usr/' <<<"$paths" | grep -vx '\./'; then
    fail "files outside /usr"
fi
expected=(
    usr/bin/vantrel usr/bin/zelq usr/bin/zelq-test usr/bin/tintrax
    "usr/lib/libzelq.so.$version" "usr/lib/libzelq.so.${version%%.*}"
    usr/share/applications/vantrel.desktop usr/share/mime/packages/vantrel.xml
    usr/share/icons/hicolor/scalable/apps/vantrel.svg
    usr/share/vantrel/methods/order.txt usr/share/vantrel/methods/calls.tsv
    usr/share/doc/vantrel/touches.md
    usr/share/doc/vantrel/guide/index.html usr/share/doc/vantrel/zelq.md
    usr/share/doc/vantrel/copyright usr/share/doc/vantrel/changelog.gz
    usr/share/man/man1/vantrel.1.gz usr/share/man/man1/zelq.1.gz
    usr/share/man/man1/zelq-test.1.gz usr/share/man/man1/tintrax.1.gz
)
for file in "$source"/methods/*.zelq; do
    expected+=("usr/share/vantrel/methods/$(basename "$file")")
done
for file in "$source"/touches/*.touch; do
    expected+=("usr/share/vantrel/touches/$(basename "$file")")
done
for file in "${expected[@]}"; do
    grep -qx "\./$file" <<<"$paths" || fail "the package lacks /$file"
done
if grep -E '^\./usr/(include/|lib/libzelq\.so$)' <<<"$paths"; then
    fail "the package holds files for building against libzelq"
fi

# lintian: no error, and no warning that docs/packaging.md does not explain.
lintian_output=$(lintian --tag-display-limit 0 "$deb" 2>&1) || true
echo "$lintian_output"
if grep -q '^E: ' <<<"$lintian_output"; then
    fail "lintian reports errors"
fi
for tag in $(sed -n 's/^W: [^:]*: \([a-z0-9+.-]*\).*/\1/p' <<<"$lintian_output" | sort -u); do
    grep -qF "\`$tag\`" "$source/docs/packaging.md" ||
        fail "lintian warning $tag is not explained in docs/packaging.md"
done

# The packaged programs, run where they were unpacked (they find libzelq beside bin/).
dpkg-deb -x "$deb" "$scratch/root"
usr=$scratch/root/usr
for program in vantrel zelq zelq-test tintrax; do
    printed=$("$usr/bin/$program" --version | head -n 1) || fail "$program --version failed"
    [ "$printed" = "$program $version" ] ||
        fail "$program --version printed '$printed', not the version $version"
    bash "$here/ManPageOptions.sh" "$usr/share/man/man1/$program.1.gz" "$usr/bin/$program"
done
[ "$("$usr/bin/zelq" --eval 1+2)" = 3 ] || fail "the packaged zelq --eval 1+2 did not print 3"
echo "package_test: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) is complete"
