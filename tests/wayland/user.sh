# Sourced by the Wayland session and profile: who runs the session, and how
# to run a command as them (run_as CMD... , an array that ends in exec, so
# that a program started with it in the background keeps its own pid).
# sway will not run as root, so root (as in CI) hands the session to nobody,
# whom every Debian system has; anyone else runs it as themselves.
if [ "$(id -u)" -eq 0 ]; then
    session_user=nobody
    run_as=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
else
    session_user=$(id -un)
    run_as=(env --)
fi
