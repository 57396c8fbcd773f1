# Sourced by the shell tests that read a probe's report. Every probe (of a
# program's controls, of what a screen reader reads, of a compositor's
# windows, of the page's layout) answers with one line per thing it reads,
# each a row of tab-separated NAME=VALUE fields, the first naming the row:
#   control=cmdCopy	enabled=1	focused=0	selection_start=0	selection_end=0	text=Copy
# A value holds no tab or line break; a text field comes last.
#   field REPORT ROW NAME   prints NAME's value in the row whose first field's
#                           value is ROW; "length" is the length of its text
#                           in characters. Exits 2 when no row is ROW, 3 when
#                           the row has no field NAME (and says so on stderr).
#   rows REPORT             prints the first field's value of each row

field() {
    if [ "$3" = length ]; then
        local text LC_ALL=C.UTF-8
        text=$(field "$1" "$2" text) || return
        echo "${#text}"
        return
    fi
    awk -F'\t' -v row="$2" -v name="$3" '
        {
            delete value
            fields = ""
            for (i = 1; i <= NF; i++) {
                at = index($i, "=")
                key = substr($i, 1, at - 1)
                value[key] = substr($i, at + 1)
                fields = fields " " key
                if (i == 1) first = value[key]
            }
            if (first != row) next
            found = 1
            if (name in value) { print value[name]; exit }
            printf "%s has no field %s (it has%s)\n", row, name, fields > "/dev/stderr"
            missing = 1
            exit
        }
        END {
            if (missing) exit 3
            if (!found) { printf "no row %s\n", row > "/dev/stderr"; exit 2 }
        }' <<<"$1"
}

rows() { awk -F'\t' '{ sub(/^[^=]*=/, "", $1); print $1 }' <<<"$1"; }
