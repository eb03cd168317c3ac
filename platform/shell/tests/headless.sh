#!/usr/bin/env bash
# Runs one command on a private virtual X display that lives exactly as long as the command.
#
# Xvfb picks a free display number itself (-displayfd), so any number of these can start at once; xvfb-run -a
# probes lock files instead and loses races when several test programs start together. Access needs a fresh
# random cookie: the display is not open to other local users. HEADLESS_SCREEN ("<width>x<height>x<depth>") sets
# the screen's size, 1280x1024x24 without it. Without a runtime folder from the session the command gets one of its
# own beside the display, so that nothing it starts (an audio client, a program's sockets and locks) makes one in
# the temporary folder that outlives it. A SIGTERM, SIGINT or SIGHUP is handed on to the command, and the display
# and its folder go once the command has ended. The display never resets: one that did when its last client left
# would drop a client that connects in that moment (a program started again as the one before it is killed).
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/headless.XXXXXX")
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# A wildcard entry (family ffff, empty display number) matches whichever number the server picks.
: >"$work/auth"
echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $cookie" | xauth -q -f "$work/auth" nmerge -

exec 3>"$work/display"
Xvfb -displayfd 3 -auth "$work/auth" -nolisten tcp -noreset -screen 0 "${HEADLESS_SCREEN:-1280x1024x24}" >"$work/xvfb.log" 2>&1 &
server_pid=$!
exec 3>&-

for _ in $(seq 1 200); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "headless: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "headless: Xvfb named no display within 10 s" >&2
  exit 1
fi

export DISPLAY=":$(head -n1 "$work/display")"
export XAUTHORITY="$work/auth"
unset WAYLAND_DISPLAY
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$work/run"
  export XDG_RUNTIME_DIR="$work/run"
fi

# In the background so that a signal reaches this script while the command runs; its input stays this script's.
"$@" <&0 &
command_pid=$!
for signal in TERM INT HUP; do
  trap "kill -s $signal $command_pid 2>/dev/null || true" "$signal"
done
status=0
while :; do
  wait "$command_pid" && status=0 || status=$?
  # A handed-on signal ends the wait early; the command's own status comes when it has ended.
  kill -0 "$command_pid" 2>/dev/null || break
done
exit "$status"
