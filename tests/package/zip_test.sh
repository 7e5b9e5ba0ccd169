#!/usr/bin/env bash
# The Windows zip holds exactly the tested veskaro.exe, byte for byte, and the
# README and the licence in Windows line ends.
set -euo pipefail
cmake=$1 zip=$2 exe=$3 licence=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$tmp" && "$cmake" -E tar xf "$zip")
listing=$(cd "$tmp" && find . -mindepth 1 | sort | tr '\n' ' ')
if [ "$listing" != "./LICENSE.txt ./README.txt ./veskaro.exe " ]; then
  echo "zip: holds $listing instead of LICENSE.txt, README.txt and veskaro.exe" >&2
  exit 1
fi
cmp "$exe" "$tmp/veskaro.exe" || { echo "zip: veskaro.exe is not the tested $exe" >&2; exit 1; }
for text in README.txt LICENSE.txt; do
  lines=$(wc -l <"$tmp/$text")
  crlf=$(grep -c $'\r$' "$tmp/$text" || true)
  if [ "$lines" -eq 0 ] || [ "$crlf" -ne "$lines" ]; then
    echo "zip: $text has $crlf CRLF line ends in $lines lines" >&2
    exit 1
  fi
done
if ! diff <(tr -d '\r' <"$tmp/LICENSE.txt") "$licence" >/dev/null; then
  echo "zip: LICENSE.txt is not the project's $licence" >&2
  exit 1
fi
