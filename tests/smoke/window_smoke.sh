#!/usr/bin/env bash
# Starts a program's window in a private X server (Xvfb), clicks Start, waits until the world view
# changes on the screen, clicks End and expects the program to exit cleanly.
#
#   window_smoke.sh PROGRAM SCREEN_PROBE CAPTION START_X START_Y END_X END_Y VIEW_X VIEW_Y VIEW_W VIEW_H
#
# Positions are in the window's client area: the centres of Start and End, and the world view.
set -euo pipefail

program=$1 probe=$2 caption=$3
start_x=$4 start_y=$5 end_x=$6 end_y=$7
view=("$8" "$9" "${10}" "${11}")

fail() { echo "window smoke test: $*" >&2; exit 1; }

xvfb_log=$(mktemp)
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>"$xvfb_log")
xvfb_pid=$!
read -r -t 20 display <&3 || fail "Xvfb did not start: $(cat "$xvfb_log")"
export DISPLAY=":$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    rm -f "$xvfb_log"
}
trap cleanup EXIT

"$program" --seed 1 &
program_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name "^${caption}\$" | head -n 1) ||
    fail "no window captioned '$caption' appeared"

# Waits up to 30 s for the world view to differ from the fingerprint given.
wait_for_change() {
    local before=$1 now
    for _ in $(seq 300); do
        now=$("$probe" "$window" "${view[@]}") || fail "cannot read the window's pixels"
        [ "$now" != "$before" ] && { echo "$now"; return 0; }
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended before the view changed"
        sleep 0.1
    done
    fail "the world view did not change after Start"
}

before=$("$probe" "$window" "${view[@]}") || fail "cannot read the window's pixels"
xdotool mousemove --window "$window" "$start_x" "$start_y" click 1
after=$(wait_for_change "$before")
echo "view before Start: $before; after: $after"

xdotool mousemove --window "$window" "$end_x" "$end_y" click 1
for _ in $(seq 300); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "End did not close the program"
wait "$program_pid" || fail "the program exited with status $?"
program_pid=
echo "window smoke test passed"
