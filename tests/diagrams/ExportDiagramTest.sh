#!/usr/bin/env bash
# export_diagram_test VANTREL TOUCHES: `vantrel --export-pdf` and `--export-svg` as a ringer runs
# them. The PDF holds every row of the plain course as text, no picture, and the pages and paper
# asked for; the SVG is well-formed and the followed bell's line passes through its cells.
set -euo pipefail
vantrel=$1
touches=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "export_diagram_test: $*" >&2
    exit 1
}
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config

# Plain Bob Minor: every row of the plain course is text, a space between bells.
"$vantrel" --export-pdf "$scratch/pb.pdf" --method plain-bob --stage 6 >"$scratch/out" ||
    fail "--export-pdf failed: $(cat "$scratch/out")"
grep -q "pb.pdf: 1 page, cells of 12.00 points, 4 columns across in 2 sets" "$scratch/out" || fail "$(cat "$scratch/out")"
pdftotext "$scratch/pb.pdf" "$scratch/pb.txt"
"$vantrel" --rows plain-bob --stage 6 >"$scratch/rows"
[ "$(wc -l <"$scratch/rows")" -eq 61 ] || fail "the plain course has $(wc -l <"$scratch/rows") rows"
while read -r row; do
    spaced=$(sed 's/./& /g; s/ $//' <<<"$row")
    grep -qF -- "$spaced" "$scratch/pb.txt" || fail "row $row is not in the PDF's text"
done <"$scratch/rows"
grep -q "Plain Bob Minor" "$scratch/pb.txt" || fail "no title"
grep -q "Page 1 of 1" "$scratch/pb.txt" || fail "no page number"

# Vectors only: no raster image at all.
[ "$(pdfimages -list "$scratch/pb.pdf" | tail -n +3 | wc -l)" -eq 0 ] ||
    fail "pictures in the PDF: $(pdfimages -list "$scratch/pb.pdf")"

# Pages and paper: A4 by default, letter turned on its side, a 720 over two pages.
pdfinfo "$scratch/pb.pdf" >"$scratch/info"
grep -q "^Pages: *1$" "$scratch/info" || fail "$(cat "$scratch/info")"
grep -Eq "^Page size: *595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts \(A4\)" "$scratch/info" || fail "$(cat "$scratch/info")"
"$vantrel" --export-pdf "$scratch/letter.pdf" --method plain-bob --stage 6 --paper letter \
    --landscape --style grid --title "Practice night" >/dev/null
pdfinfo "$scratch/letter.pdf" | grep -Eq "^Page size: *792 x 612 pts \(letter\)" ||
    fail "$(pdfinfo "$scratch/letter.pdf")"
pdftotext "$scratch/letter.pdf" - | grep -q "Practice night" || fail "--title not shown"
"$vantrel" --export-pdf "$scratch/720.pdf" --touch "$touches/plain-bob-minor-720.touch" \
    >"$scratch/out"
grep -q "720.pdf: 2 pages, cells of 9.27 points" "$scratch/out" || fail "$(cat "$scratch/out")"
pdfinfo "$scratch/720.pdf" | grep -q "^Pages: *2$" || fail "$(pdfinfo "$scratch/720.pdf")"
pdftotext "$scratch/720.pdf" - | grep -q "Page 2 of 2" || fail "no second page number"

# At cells of a size the font cannot take exactly (Cambridge Major's 11.49 points) each number
# still stands at the centre of its cell, one cell from the next along a row: a number drifting
# right peeps out beside the mask that hides it under a line, and past the column's edge.
"$vantrel" --export-pdf "$scratch/cam.pdf" --method cambridge-surprise --stage 8 >"$scratch/out"
cell=$(sed -n 's/.*cells of \([0-9.]*\) points.*/\1/p' "$scratch/out")
[ -n "$cell" ] || fail "$(cat "$scratch/out")"
pdftotext -bbox "$scratch/cam.pdf" "$scratch/cam.html"
/usr/bin/python3 - "$scratch/cam.html" "$cell" <<'PY' || fail "numbers stray from their cells"
import re, sys
cell = float(sys.argv[2])
words = [(float(x0), float(y0), float(x1), text) for x0, y0, x1, text in re.findall(
    r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">(\w)</word>',
    open(sys.argv[1]).read())]
lines = {}
for x0, y0, x1, text in words:
    lines.setdefault(round(y0, 1), []).append(((x0 + x1) / 2, text))
rows = 0
for y, symbols in lines.items():
    symbols.sort()
    run = [symbols[0]]
    for symbol in symbols[1:] + [(float("inf"), "")]:
        if symbol[0] - run[-1][0] < 1.5 * cell:
            run.append(symbol)
            continue
        if len(run) > 1:
            assert len(run) == 8, (y, run)
            for (a, _), (b, _) in zip(run, run[1:]):
                assert abs(b - a - cell) < 0.02 * cell, (y, run)
            rows += 1
        run = [symbol]
assert rows >= 200, f"{rows} rows"
print(rows, "rows checked")
PY

# Mistakes are refused before anything is written.
if "$vantrel" --export-pdf "$scratch/x.pdf" --method plain-bob --style wavy 2>"$scratch/err"; then
    fail "--style wavy accepted"
fi
grep -q "style takes lines, numbers or grid" "$scratch/err" || fail "$(cat "$scratch/err")"
if "$vantrel" --export-pdf "$scratch/x.pdf" --method cambridge-surprise --leads-per-column 9 \
    2>"$scratch/err"; then
    fail "a column taller than the page accepted"
fi
grep -q "does not fit on the paper at 7 points" "$scratch/err" || fail "$(cat "$scratch/err")"
[ ! -e "$scratch/x.pdf" ] || fail "a refused diagram was written"

# Refused with the reason and nothing written: too many bells, a touch longer than a diagram
# draws (once cut short under a title claiming its full length), and no method at all (bad
# usage, exit 2). Each is told at once, before anything is laid out.
printf '6 bells\nimport "plain-bob"\nprove 17000p\n' >"$scratch/long.touch"
while IFS='|' read -r status message arguments; do
    # shellcheck disable=SC2086 # the arguments are words
    set +e
    "$vantrel" --export-pdf "$scratch/x.pdf" $arguments >/dev/null 2>"$scratch/err"
    got=$?
    set -e
    [ "$got" -eq "$status" ] || fail "$arguments: exit $got, not $status: $(cat "$scratch/err")"
    grep -qF -- "$message" "$scratch/err" || fail "$arguments: $(cat "$scratch/err")"
    [ ! -e "$scratch/x.pdf" ] || fail "$arguments: a refused diagram was written"
done <<EOT
1|a diagram shows at most 33 bells, not 34|--method plain-bob --stage 34
1|a diagram shows at most 33 bells, not 10000|--method plain-bob --stage 10000
1|the touch is longer than 200000 rows (204000 changes)|--touch $scratch/long.touch
2|a diagram needs --method or --touch|--title Nothing
EOT

# A method file of the method list is never written over without --force: the diagram reads
# the list the user keeps.
mkdir -p "$scratch/config/Qerano"
cp "$scratch/rows" "$scratch/listed.zelq"
printf '[Methods]\n1=%s\n' "$scratch/listed.zelq" >"$scratch/config/Qerano/Vantrel.conf"
for mode in --export-pdf --export-svg; do
    if "$vantrel" "$mode" "$scratch/listed.zelq" --method plain-bob --stage 6 2>"$scratch/err"; then
        fail "$mode wrote over a listed method"
    fi
    grep -q "it is a method file in the method list (--force writes over it)" "$scratch/err" ||
        fail "$(cat "$scratch/err")"
    cmp -s "$scratch/rows" "$scratch/listed.zelq" || fail "$mode changed the listed method"
done
rm "$scratch/config/Qerano/Vantrel.conf"

# The SVG: well-formed, and bell 2's blue line through the centre of bell 2's cell in each row.
"$vantrel" --export-svg "$scratch/pb.svg" --method plain-bob --stage 6 >/dev/null
/usr/bin/python3 - "$scratch/pb.svg" <<'PY' || fail "the SVG's line misses its cells"
import re, sys, xml.etree.ElementTree as ET
ns = "{http://www.w3.org/2000/svg}"
root = ET.parse(sys.argv[1]).getroot()

def matrix(element, parents):
    # The translation of the element's own and its groups' transforms: enough for Qt's output.
    x = y = 0.0
    for node in parents + [element]:
        found = re.search(r"matrix\(([^)]*)\)", node.get("transform", ""))
        if found:
            a, b, c, d, e, f = (float(v) for v in found.group(1).split(","))
            x, y = a * x + c * y + e, b * x + d * y + f
    return x, y

rows, blue = [], []
def walk(node, parents):
    for child in node:
        tag = child.tag.replace(ns, "")
        if tag == "text" and re.fullmatch(r"(\w )+\w", (child.text or "").strip()):
            dx, dy = matrix(child, parents)
            size = float(child.get("font-size"))
            rows.append((float(child.get("x")) + dx, float(child.get("y")) + dy, size,
                         child.text.strip().replace(" ", "")))
        if tag in ("polyline", "path") and "#1446d8" in (child.get("stroke", "") + node.get("stroke", "")).lower():
            dx, dy = matrix(child, parents)
            points = re.findall(r"(-?[\d.]+)[ ,](-?[\d.]+)", child.get("points") or child.get("d") or "")
            blue.append([(float(px) + dx, float(py) + dy) for px, py in points])
        walk(child, parents + [child])
walk(root, [])
assert len(rows) >= 60, f"{len(rows)} rows"
lines = [line for line in blue if len(line) == 13]
assert len(lines) == 5, f"{len(lines)} blue lines of 13 points"
checked = 0
for line in lines:
    for px, py in line:
        # The row whose cells hold the point and whose baseline is just below it; a cell is a
        # symbol and a space of a monospaced face (0.6 of the size each), its symbol centred.
        def span(r):
            pitch = r[2] * 1.2
            return r[0] - pitch / 4, r[0] - pitch / 4 + len(r[3]) * pitch
        holding = [r for r in rows if span(r)[0] <= px < span(r)[1]]
        assert holding, (px, py)
        row = min(holding, key=lambda r: abs(r[1] - py - r[2] * 0.36))
        x, y, size, symbols = row
        assert abs(y - py) < size, (px, py, row)
        pitch = size * 1.2
        left = span(row)[0]
        place = int((px - left) // pitch)
        assert 0 <= place < len(symbols) and symbols[place] == "2", (px, py, row)
        assert abs(px - (left + (place + 0.5) * pitch)) < 0.6, (px, left, place, pitch)
        checked += 1
print(checked, "points checked")
PY

# Every text in the SVG is escaped: a title with "&" and "<" still makes well-formed XML, and
# reads back as given.
"$vantrel" --export-svg "$scratch/amp.svg" --method plain-bob --stage 6 --title 'Bob & Ray <1>' \
    >/dev/null
/usr/bin/python3 - "$scratch/amp.svg" <<'PY' || fail "the SVG with an & in its title"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
texts = [node.text for node in root.iter() if node.text and "Bob" in node.text]
assert any(t.strip() == "Bob & Ray <1>" for t in texts), texts
PY
echo "export_diagram_test: passed"
