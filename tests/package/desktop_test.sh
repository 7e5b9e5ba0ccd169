#!/usr/bin/env bash
# The desktop's own validators on the shipped menu entry and metainfo, and
# the names that tie them to each other and to the shipped files.
set -euo pipefail
root=$2
images=$(dirname "$(readlink -f "$0")")/../../docs/images
status=0
fail() {
  echo "desktop: $*" >&2
  status=1
}

entry=$root/usr/share/applications/veskaro.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects veskaro.desktop"
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net --pedantic "$metainfo" ||
    fail "appstreamcli rejects $(basename "$metainfo")"
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
  [ "$(basename "$metainfo")" = "$id.metainfo.xml" ] ||
    fail "$(basename "$metainfo") holds the id $id"
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
  [ -f "$root/usr/share/applications/$launchable" ] ||
    fail "$id launches $launchable, which the package lacks"
  # Each screenshot is one of the README's pictures, at its own size.
  while read -r size url; do
    picture=$images/$(basename "$url")
    actual=$(identify -format '%wx%h' "$picture" 2>/dev/null) || actual="no such picture"
    [ "$actual" = "$size" ] || fail "screenshot $url is $size; $picture: $actual"
  done < <(sed -n 's:.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*:\1x\2 \3:p' \
    "$metainfo")
done

exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$root/usr/bin/$exec" ] || fail "Exec=$exec is not in /usr/bin"
icon=$(sed -n 's/^Icon=//p' "$entry")
compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.png" >/dev/null ||
  fail "Icon=$icon is not among the hicolor icons"
# Docks match a running window to this entry by the Wayland app_id and the
# X11 class's instance, both "veskaro": the entry's own name.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ "$wmclass" = "$(basename "$entry" .desktop)" ] ||
  fail "StartupWMClass=$wmclass is not the entry's name"
exit $status
