#!/bin/sh
# Runs a command with DISPLAY set to a private Xvfb server of its own, so
# tests need no display on the machine and never share one. XVFB_SCREEN
# sets the screen (width x height x depth), 1280x1024x24 by default.
set -u
[ $# -ge 1 ] || { echo "usage: with-xvfb.sh command ?arg ...?" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "with-xvfb.sh: Xvfb is not installed" >&2; exit 2; }

fifo=$(mktemp -u) && mkfifo "$fifo" || exit 2
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
read -r number <"$fifo"
rm -f "$fifo"
if [ -z "$number" ]; then
  echo "with-xvfb.sh: Xvfb did not start" >&2
  exit 2
fi
trap 'kill $server 2>/dev/null' INT TERM
DISPLAY=:$number "$@"
status=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
exit $status
