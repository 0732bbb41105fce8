#!/usr/bin/env bash
# ManPageOptions.sh PAGE PROGRAM: the long options named in the OPTIONS section of the manual
# page PAGE (roff, or roff compressed with gzip) are exactly those PROGRAM --help names, and
# man formats the page without a warning. Only the option names are compared, so a new option
# needs one entry in the page and nothing here.
set -euo pipefail
page=$1
program=$2

fail() {
    echo "man page $(basename "$page"): $*" >&2
    exit 1
}

# "--stage", "--export-png": long options, wherever they stand in the text. A lone "--" (the
# end of the options) is not one.
long_options() {
    grep -o -- '--[a-z][a-z0-9-]*' | sort -u
}

# Roff writes a minus sign as "\-"; the section runs to the next heading.
page_options=$(zcat -f "$page" | sed -n '/^\.SH OPTIONS/,/^\.SH /p' | sed 's/\\-/-/g' | long_options)
[ -n "$page_options" ] || fail "no OPTIONS section, or no option in it"
help_text=$("$program" --help) || fail "$(basename "$program") --help failed"
help_options=$(long_options <<<"$help_text")

only_help=$(comm -23 <(echo "$help_options") <(echo "$page_options"))
only_page=$(comm -13 <(echo "$help_options") <(echo "$page_options"))
[ -z "$only_help" ] || fail "OPTIONS lacks what --help names: $(echo $only_help)"
[ -z "$only_page" ] || fail "OPTIONS names what --help does not: $(echo $only_page)"

# As lintian formats it: any message from groff is a fault of the page.
if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man reports: $warnings"
fi
echo "man page $(basename "$page"): OPTIONS agree with $(basename "$program") --help ($(echo $help_options))"
