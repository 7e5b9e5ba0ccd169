#!/usr/bin/env bash
# The README's Install section as a new user follows it: on a fresh clone,
# every build command of the section run in the order given, and every
# package it names found where it says. The commands are read from the README
# itself, so the two cannot drift apart. `sudo apt-get install ./x.deb` is not
# run, only its package checked for. A checkout with no build folder yet is a
# fresh clone already (CI's is), and the commands run in it, so that the
# builds after them carry on from theirs; any other runs them in a fresh clone
# of HEAD in a temporary folder.
#   bash tests/package/readme_install.sh
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

section=$(sed -n '/^## Install$/,/^## /{/^## [^I]/!p}' "$source/README.md")
mapfile -t commands < <(sed -n 's/^    //p' <<<"$section")
if [ ${#commands[@]} -eq 0 ]; then
  echo "readme: the Install section gives no commands" >&2
  exit 1
fi

if [ -e "$source/build" ] || [ -n "$(git -C "$source" status --porcelain)" ]; then
  git clone --quiet --no-checkout "$source" "$tmp/veskaro"
  git -C "$tmp/veskaro" checkout --quiet --detach "$(git -C "$source" rev-parse HEAD)"
  cd "$tmp/veskaro"
else
  cd "$source"
fi
for command in "${commands[@]}"; do
  case "$command" in
    "cmake "*)
      echo "readme: $command"
      bash -c "$command" >"$tmp/log" 2>&1 || {
        cat "$tmp/log" >&2
        echo "readme: \`$command\` failed on a fresh clone" >&2
        exit 1
      } ;;
    "sudo apt-get install ./"*)
      deb=${command#sudo apt-get install ./}
      [ -f "$deb" ] || { echo "readme: \`$command\`: there is no $deb" >&2; exit 1; } ;;
    *)
      echo "readme: no rule to follow \`$command\`" >&2
      exit 1 ;;
  esac
done

# The packages the prose names, each made by the commands above.
named=$(grep -o 'build/[^ ]*/packages/[^ :]*\.\(deb\|zip\|msi\)' <<<"$section" | sort -u)
for package in $named; do
  [ -f "$package" ] || { echo "readme: the README names $package, which was not made" >&2; exit 1; }
  echo "readme: made $package"
done
for kind in deb zip msi; do
  grep -q "\.$kind\$" <<<"$named" ||
    { echo "readme: the Install section names no .$kind" >&2; exit 1; }
done
