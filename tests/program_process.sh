# Sourced by the scripts that drive a program started as its own process
# (app_pid): waiting for it to end, and ending it.

# wait_exit SECONDS: sets code to the program's exit code, or 'running'.
# (Not run in a subshell: only this shell can wait for its child.)
wait_exit() {
    code=running
    for _ in $(seq $(($1 * 10 + 1))); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid"
            code=$?
            return
        fi
        sleep 0.1
    done
}

# program_stop: ends the program where it still runs.
program_stop() {
    wait_exit 0
    [ "$code" = running ] || return 0
    kill "$app_pid" 2>/dev/null
    wait_exit 15
}
