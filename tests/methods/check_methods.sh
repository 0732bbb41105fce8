#!/usr/bin/env bash
# Rings every bundled method and holds it to the methods library.
#  - For each library row titled "<header name> <stage name>" whose stage the header accepts,
#    one lead from rounds must give N-bell rows and end on the library's lead head.
#  - On every stage the header accepts, each change of the lead is one that N bells can ring:
#    its places lie within the stage and leave pairs of bells to cross between them (vantrel
#    passes over a place beyond the stage, so a lead can look sound without this).
#  - The header accepts exactly the library's stages of the method, except that a method
#    written in its regular form may go on above the highest of them; on those extra stages
#    (probed up to stage 24) its plain course must come round.
#  - Every file names a distinct method (never "None") that the library knows, starts with
#    its header, follows it with a comment, and keeps the header's `|` and `~` out of the rest
#    of the text (a refused stage sends the interpreter to the next `|` anywhere).
#  - order.txt names every method file once, Plain Bob first, and nothing else.
# Usage: check_methods.sh VANTREL ZELQ_TOOL METHODS_DIR DATA_DIR
set -uo pipefail
export LC_ALL=C
vantrel=$1
zelq=$2
methods=$3
data=$4
highest_probed=24
symbols=1234567890ETABCDFGHJKLMNPQRSUVWYZ
stage_names=(- - Two Singles Minimus Doubles Minor Triples Major Caters Royal Cinques Maximus
             Sextuples Fourteen Septuples Sixteen Octuples Eighteen Nonuples Twenty Decuples
             Twenty-Two)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

faults=0
leads=0
courses=0
fault() {
    echo "FAIL $*"
    faults=$((faults + 1))
}

# The method's name: the quoted text of the header on the file's first line.
header_name() {
    sed -n '1s/^@("\([^"]*\)".*/\1/p' "$1"
}

# Rings FILE on STAGE bells for CHANGES changes, or (without) until rounds: the rows go to
# $work/rows_out, the messages to $work/messages. Succeeds when vantrel does and says nothing
# on stderr (a sanitizer's report included); a refused stage rings on fewer bells.
ring() {
    "$vantrel" --rows "$1" --stage "$2" ${3:+--changes "$3"} < /dev/null > "$work/rows_out" \
        2> "$work/messages" &&
        [ ! -s "$work/messages" ]
}

# The rung rows are COUNT rows of STAGE bells each.
rows_are() {
    awk -v n="$1" -v count="$2" 'length($0) != n { bad = 1 } END { exit bad || NR != count }' \
        "$work/rows_out"
}

# vantrel's first message, for a fault report.
message() {
    head -1 "$work/messages"
}

# The first change of the notation on stdin that STAGE bells cannot ring, if any. The zelq
# tool parts changes by x (a cross) or a dot, and writes a place as its bell symbol, or as
# {k} where it has none.
unringable_change() {
    awk -v n="$1" -v symbols="$symbols" '
        function check(change,    rest, place, below, brace) {
            if (change == "x") return n % 2 == 0
            below = 0
            for (rest = change; rest != ""; ) {
                if (substr(rest, 1, 1) == "{") {
                    brace = index(rest, "}")
                    place = substr(rest, 2, brace - 2) + 0
                    rest = substr(rest, brace + 1)
                } else {
                    place = index(symbols, substr(rest, 1, 1))
                    rest = substr(rest, 2)
                }
                if (place <= below || place > n || (place - below - 1) % 2) return 0
                below = place
            }
            return (n - below) % 2 == 0
        }
        {
            gsub(/x/, ".x.")
            count = split($0, changes, ".")
            for (i = 1; i <= count; i++)
                if (changes[i] != "" && !check(changes[i])) { print changes[i]; exit }
        }'
}

shopt -s nullglob
files=("$methods"/*.zelq)
[ ${#files[@]} -gt 0 ] || fault "no method files in $methods"

# The file layout and the method names.
: > "$work/names"
for f in "${files[@]}"; do
    file=${f##*/}
    name=$(header_name "$f")
    if [ -z "$name" ]; then
        fault "$file: the first line is not a header @(\"Name\", ...)"
        continue
    fi
    lower=$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]')
    [ "$lower" != none ] || fault "$file: the name \"None\" belongs to the program's own entry"
    printf '%s\t%s\n' "$name" "$file" >> "$work/names"
    text=$(cat "$f")
    after_header=${text#*)}
    case $after_header in *'|'* | *'~'*)
        fault "$file: '|' or '~' after the header" ;;
    esac
    after_header=$(printf '%s' "$after_header" | tr -d ' \t\r\n')
    case $after_header in '{'*) ;; *)
        fault "$file: no comment straight after the header" ;;
    esac
done
cut -f1 "$work/names" | sort | uniq -d | while read -r name; do
    echo "FAIL the name \"$name\" is used by more than one file"
done | tee "$work/duplicates"
faults=$((faults + $(wc -l < "$work/duplicates")))

# The library's rows for these names: name, stage, lead length, lead head.
cut -f1 "$work/names" > "$work/wanted"
awk -F'\t' -v wanted="$work/wanted" -v stage_names="${stage_names[*]}" '
    BEGIN {
        split(stage_names, s, " ")
        for (i = 3; i in s; i++) name_of[i - 1] = s[i]
        while ((getline line < wanted) > 0) known[line] = 1
    }
    FNR == 1 || !($2 in name_of) { next }
    {
        suffix = " " name_of[$2]
        name = substr($1, 1, length($1) - length(suffix))
        if (name suffix == $1 && name in known) print name "\t" $2 "\t" $4 "\t" $5
    }' "$data/methods-standard.tsv" "$data/methods-library.tsv" | sort -u > "$work/reference"
reference=$work/reference

# check_file NAME FILE: the file against its rows, and its header's stages against the
# library's, its faults on stdout and its counts in leads, courses and faults. Run in a
# subshell, with a folder of its own.
check_file() {
    local name=$1 file=$2
    leads=0 courses=0 faults=0
    work=$work/$file.d
    mkdir "$work"
    f=$methods/$file
    awk -F'\t' -v name="$name" '$1 == name' "$reference" > "$work/rows"
    if [ ! -s "$work/rows" ]; then
        fault "$file: the library has no method \"$name\" (is the name spelt as the library's title?)"
        return
    fi
    declare -A in_library=()
    for stage in $(cut -f2 "$work/rows"); do in_library[$stage]=yes; done
    highest=$(cut -f2 "$work/rows" | sort -n | tail -1)
    for ((stage = 2; stage <= highest_probed; stage++)); do
        rounds=${symbols:0:stage}
        # The interpreter's answer decides whether the header accepts the stage.
        accepted=no
        if notation=$("$zelq" --stage "$stage" "$f" < /dev/null 2>&1); then
            accepted=yes
            if ! bad=$(printf '%s\n' "$notation" | unringable_change "$stage" 2>&1); then
                fault "$file stage $stage: the lead's changes cannot be read: $bad"
            elif [ -n "$bad" ]; then
                fault "$file stage $stage: the lead has the change $bad, which $stage bells cannot ring"
            fi
        elif [[ $notation != *"(error 9)" ]]; then
            fault "$file stage $stage: $notation"
        fi
        if [ -n "${in_library[$stage]:-}" ] && [ "$accepted" = no ]; then
            fault "$file: the header refuses stage $stage, which the library has for \"$name\""
        elif [ -z "${in_library[$stage]:-}" ] && [ "$accepted" = yes ]; then
            if [ "$stage" -lt "$highest" ]; then
                fault "$file: the header accepts stage $stage, which the library lacks for \"$name\""
                continue
            fi
            # Above the library's stages: the plain course must still come round.
            courses=$((courses + 1))
            if ! ring "$f" "$stage" || ! rows_are "$stage" "$(wc -l < "$work/rows_out")" ||
                [ "$(tail -1 "$work/rows_out")" != "$rounds" ] || [ "$(wc -l < "$work/rows_out")" -lt 3 ]; then
                fault "$file stage $stage: the plain course does not come round $(message)"
            fi
        fi
    done
    while IFS=$'\t' read -r _ stage length lead_head; do
        leads=$((leads + 1))
        ring "$f" "$stage" "$length"
        rung=$?
        got=$(tail -1 "$work/rows_out")
        if [ "$rung" -ne 0 ] || ! rows_are "$stage" $((length + 1)) || [ "$got" != "$lead_head" ]; then
            fault "$file stage $stage ($name ${stage_names[stage]}): expected lead head $lead_head," \
                "got ${got:-nothing} $(message)"
        fi
    done < "$work/rows"
}

# The files side by side, one per processor: each check is many short program starts, and
# one at a time keeps the other processors idle. Each subshell ends with the line
# "counted LEADS COURSES FAULTS".
: > "$work/checks"
while IFS=$'\t' read -r name file; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
    (
        check_file "$name" "$file"
        echo "counted $leads $courses $faults"
    ) > "$work/$file.out" &
    echo "$file" >> "$work/checks"
done < "$work/names"
wait
# The reports in the files' order, and the counts added up; a check that died unheard is a fault.
while read -r file; do
    grep -v '^counted ' "$work/$file.out"
    if read -r _ file_leads file_courses file_faults < <(grep '^counted ' "$work/$file.out"); then
        leads=$((leads + file_leads))
        courses=$((courses + file_courses))
        faults=$((faults + file_faults))
    else
        fault "$file: its check ended before it was done"
    fi
done < "$work/checks"

# The catalogue order.
order=$methods/order.txt
if [ -f "$order" ]; then
    sed 's/^[[:space:]]*//; s/[[:space:]]*$//' "$order" | grep -v -e '^#' -e '^$' > "$work/ordered"
    sort "$work/ordered" | uniq -d | while read -r file; do echo "FAIL order.txt names $file twice"; done |
        tee "$work/twice"
    faults=$((faults + $(wc -l < "$work/twice")))
    for f in "${files[@]}"; do
        grep -qxF "${f##*/}" "$work/ordered" || fault "order.txt does not name ${f##*/}"
    done
    while read -r file; do
        [ -f "$methods/$file" ] || fault "order.txt names $file, which is not a method file"
    done < "$work/ordered"
    first=$(head -1 "$work/ordered")
    [ -n "$first" ] && [ "$(header_name "$methods/$first")" = "Plain Bob" ] ||
        fault "order.txt does not start with Plain Bob, the method a first start shows"
else
    fault "no order.txt in $methods"
fi

echo "${#files[@]} method files, $leads leads checked, $courses extra stages rung to rounds, $faults faults"
[ "$faults" -eq 0 ] && [ "$leads" -gt 0 ]
