#!/usr/bin/env bash
# Makes the Windows packages as `--target package` does, both generators in
# one CPack run: the zip and the msi.
set -euo pipefail
cpack=$1 build=$2
shift 2
rm -f "$@"
(cd "$build" && "$cpack" --config CPackConfig.cmake)
for package in "$@"; do
  [ -f "$package" ] || { echo "build_win64: CPack made no $package" >&2; exit 1; }
done
