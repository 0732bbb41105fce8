#!/usr/bin/env bash
# version_test VERSION VANTREL TINTRAX ZELQ ZELQ_TEST: every program prints the project's whole
# version as "<name> VERSION", and vantrel's list of modes names exactly the modes its --help
# shows ("  vantrel --rows FILE ...", and the window of plain "  vantrel").
set -euo pipefail
version=$1
shift
fail() {
    echo "version_test: $*" >&2
    exit 1
}
export XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

for program in "$@"; do
    name=$(basename "$program")
    printed=$("$program" --version | head -n 1) || fail "$name --version failed"
    [ "$printed" = "$name $version" ] || fail "$name --version printed '$printed', not '$name $version'"
done

vantrel=$1
modes=$("$vantrel" --version | sed -n 's/^Modes: //p')
[ -n "$modes" ] || fail "vantrel --version lists no modes"
listed=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$modes" | sort)
shown=$("$vantrel" --help | sed -n 's/^  vantrel \(--[a-z-]*\).*/\1/p; s/^  vantrel  .*/window/p' |
    sort -u)
[ "$listed" = "$shown" ] ||
    fail "vantrel --version lists '$(echo $listed)', --help shows '$(echo $shown)'"
echo "version_test: $# programs print $version; vantrel lists $(wc -l <<<"$listed") modes"
