#!/usr/bin/env bash
# The emulator through which ctest runs the win32 build's console test
# programs under Wine; their output and exit code are their own. With
# --prepare it only makes the prefix.
set -Eeuo pipefail
# A failure here would otherwise end the test with no word of what failed.
trap 'echo "wine-run: \"$BASH_COMMAND\" failed with $?" >&2' ERR
. "$(dirname "$(readlink -f "$0")")/wine-env.sh"
# Console programs need no display.
unset DISPLAY
veskaro_wine_use_prefix unit
veskaro_wine_ensure_prefix
veskaro_wine_warm_up
[ "${1:-}" = --prepare ] && exit 0
trap - ERR
set +e
"$VESKARO_WINE" "$@"
status=$?
# A program that dies before it flushes leaves no output: say how it ended.
[ "$status" -eq 0 ] || echo "wine-run: $(basename "$1") ended with exit code $status" >&2
exit "$status"
