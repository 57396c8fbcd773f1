# A side of the profiles whose program words its quit question in the
# user's language (tests/qt, Chromium's): the platform's Yes and No.
#   check_question_language   called by the profile's program_more_checks
# The profile gives start_in_language LANGUAGE (the program started as for
# a user of that language: de, en) and question_report (the open
# question's report: dialog=Sure?, then button=NAME with focused).
required_functions+=(start_in_language question_report)

# ask_in LANGUAGE YES NO: started in LANGUAGE, the question's buttons are
# YES and NO, the first focused.
ask_in() {
    program_stop
    start_in_language "$1" || return 1
    keys alt+q
    wait_question || return 1
    expect_rows "in '$1'" question_report <<ROWS
the question's first button is '$2', focused|$2|focused|1
its second is '$3'|$3|focused|0
ROWS
}

# answer_is KEY ANSWER: KEY pressed in the open question gives ANSWER: No
# (the question gone, the program running), Yes (the program ended with
# code 0), or nothing (the question still open).
question_state() { [ -n "$(find_question)" ] && echo open || echo gone; }
answer_is() {
    keys "$1"
    case $2 in
    No)
        wait_question_gone
        wait_exit 1
        check_is "$1 answers No: the question, the program" "$(question_state), $code" "gone, running"
        ;;
    Yes)
        wait_exit 15
        check_is "$1 answers Yes: the program ends with code" "$code" 0
        ;;
    nothing)
        sleep 1
        wait_exit 0
        check_is "$1 does nothing: the question, the program" "$(question_state), $code" "open, running"
        ;;
    esac
}

check_question_language() {
    if ask_in de Ja Nein; then
        answer_is y nothing
        answer_is n No
        keys alt+q
        wait_question && answer_is j Yes
    fi
    ask_in en Yes No && answer_is j nothing && answer_is y Yes
    program_stop
}
