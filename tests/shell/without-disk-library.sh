#!/bin/sh
# Runs a command with the disk's Tcl and Tk library folders hidden under an
# empty tmpfs, in a mount namespace of its own, to show that the program
# needs nothing of them. Exits 77 (skipped) where that cannot be arranged.
set -u
library=/usr/share/tcltk
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null; then
  echo "skipped: hiding $library needs root and unshare" >&2
  exit 77
fi
if ! unshare -m true 2>/dev/null; then
  echo "skipped: no mount namespaces here" >&2
  exit 77
fi
exec unshare -m sh -c 'mount -t tmpfs empty "$0" && exec "$@"' "$library" "$@"
