# Sourced by the checks of the software-centre listing, after checks.sh:
#   appstream_check DESCRIPTION COMMAND PATH   runs appstreamcli COMMAND
#                                              (validate, validate-tree)
#                                              --strict on PATH, shows its
#                                              report, and checks it: no
#                                              error, warning or info
# The listing names its developer both ways: <developer_name>, which is all
# that AppStream before 1.0 knows (Debian 12's software centres show no
# other), and <developer>, which replaces it from 1.0 on (Debian 13's). A
# validator may say that of the other's tag alone: an older one does not
# know <developer>, a newer one calls <developer_name> deprecated.
appstream_check() {
    local report issues allowed
    report=$(appstreamcli "$2" --no-net --strict --no-color "$3" 2>&1)
    sed 's/^/  /' <<<"$report"
    case $(appstreamcli --version | sed -n 's/^AppStream version: *//p') in
        0.*) allowed='unknown-tag developer' ;;
        *) allowed='developer-name-tag-deprecated' ;;
    esac
    issues=$(grep -E '^ *[EWI]: ' <<<"$report" | sed -E 's/^ *//')
    check "$1: no error, warning or info but '$allowed'" \
        "$(grep -vE "^I: [^ ]+: $allowed\$" <<<"$issues" | paste -sd '|')" ''
    check "$1: its verdict" "$(tail -n 1 <<<"$report")" \
        "✔ Validation was successful\\.|✘ Validation failed: infos: $(grep -c . <<<"$issues")"
}
