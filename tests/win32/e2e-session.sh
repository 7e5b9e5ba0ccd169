#!/usr/bin/env bash
# Starts (start) or ends (stop) the session that the end-to-end tests share:
# a fresh Wine prefix with a virtual desktop, 1024 x 768 unless given, on its
# own Xvfb of the same size. Its settings go to <state>/session.env for the
# tests to read. With dpi, the desktop's LogPixels becomes <type> <value>
# (REG_DWORD 144, say) and Wine starts anew, since it reads the setting once.
#   e2e-session.sh start <state> <veskaro_probe.exe> [<width>x<height>]
#   e2e-session.sh dpi <state> <veskaro_probe.exe> <type> <value>
#   e2e-session.sh stop <state>
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/wine-env.sh"
action=$1 state=$2 probe=${3:-}

# Without a display: what does not need one shows nothing on one.
wine_alone() { (unset DISPLAY; "$VESKARO_WINE" "$@" </dev/null); }

# The hidden window that keeps the desktop up between programs.
hold() {
  setsid "$VESKARO_WINE" "$probe" hold </dev/null >"$state/hold.log" 2>&1 &
}

load() {
  [ -f "$state/session.env" ] || { echo "no session in $state" >&2; exit 1; }
  DISPLAY=$(sed -n 's/^DISPLAY=//p' "$state/session.env")
  WINEPREFIX=$(sed -n 's/^WINEPREFIX=//p' "$state/session.env")
  export DISPLAY WINEPREFIX
}

start() {
  local screen=${1:-1024x768}
  # A session left by a run that never stopped it would keep its Xvfb.
  stop
  rm -rf "$state"
  mkdir -p "$state"
  veskaro_wine_use_prefix e2e "$state"
  veskaro_wine_make_prefix >"$state/prefix.log" 2>&1
  if [ "$screen" != 1024x768 ]; then
    wine_alone reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$screen" \
      /f >>"$state/prefix.log" 2>&1
    "$VESKARO_WINESERVER" -k
    "$VESKARO_WINESERVER" -w
  fi
  # -displayfd: the server picks a free display, so parallel runs never meet.
  # -noreset: with Wine's desktop gone between two programs the server would
  # otherwise reset, and refuse the clients that come in the meantime.
  setsid Xvfb -displayfd 3 -noreset -screen 0 "${screen}x24" -nolisten tcp \
    3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  for _ in $(seq 100); do
    [ -s "$state/display" ] && break
    sleep 0.1
  done
  [ -s "$state/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$state/display")"
  # The server stays up until stop.
  veskaro_wine_warm_up -p
  # And the desktop with it: the probe holds a hidden window on it.
  hold
  printf 'DISPLAY=%s\nWINEPREFIX=%s\nSCREEN=%s\n' "$DISPLAY" "$WINEPREFIX" "$screen" \
    >"$state/session.env"
}

dpi() {
  local type=$1 value=$2
  load
  "$VESKARO_WINESERVER" -k 2>/dev/null || true
  "$VESKARO_WINESERVER" -w
  wine_alone reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t "$type" /d "$value" /f \
    >>"$state/dpi.log" 2>&1
  "$VESKARO_WINESERVER" -k
  "$VESKARO_WINESERVER" -w
  veskaro_wine_warm_up -p
  hold
}

stop() {
  [ -f "$state/session.env" ] || return 0
  WINEPREFIX=$(sed -n 's/^WINEPREFIX=//p' "$state/session.env")
  export WINEPREFIX
  "$VESKARO_WINESERVER" -k 2>/dev/null || true
  [ -f "$state/xvfb.pid" ] && kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$WINEPREFIX.lock" "$WINEPREFIX.log"
}

case $action in
  start) start "${4:-}" ;;
  dpi) dpi "${@:4}" ;;
  stop) stop ;;
esac
