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

# The test's own folder: the X server's log and, when the caller has none, Qt's runtime folder.
work=$(mktemp -d)
xvfb_pid= program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

xvfb_log=$work/xvfb.log
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>"$xvfb_log")
xvfb_pid=$!
read -r -t 20 display <&3 || fail "Xvfb did not start: $(cat "$xvfb_log")"
export DISPLAY=":$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

"$program" --seed 1 &
program_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name "^${caption}\$" | head -n 1) ||
    fail "no window captioned '$caption' appeared"

probe() { "$probe" "$window" "${view[@]}" || fail "cannot read the window's pixels"; }

# The window is mapped before it has painted and before it takes input: wait until its view
# reads the same twice in a row.
settled=
previous=$(probe)
for _ in $(seq 100); do
    sleep 0.2
    now=$(probe)
    [ "$now" = "$previous" ] && { settled=$now; break; }
    previous=$now
done
[ -n "$settled" ] || fail "the window's view never settled"

# Clicks Start (again every 5 s, in case a click came before the window took input; Start
# takes no clicks during a run) until the world view differs from how it settled.
changed=
for attempt in $(seq 6); do
    xdotool mousemove --window "$window" "$start_x" "$start_y" click 1
    for _ in $(seq 50); do
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended before the view changed"
        now=$(probe)
        [ "$now" != "$settled" ] && { changed=$now; break 2; }
        sleep 0.1
    done
    echo "no change yet after click $attempt on Start"
done
[ -n "$changed" ] || fail "the world view did not change after Start"
echo "view before Start: $settled; after: $changed"

xdotool mousemove --window "$window" "$end_x" "$end_y" click 1
for _ in $(seq 300); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "End did not close the program"
wait "$program_pid" || fail "the program exited with status $?"
program_pid=
echo "window smoke test passed"
