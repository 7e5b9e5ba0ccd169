#!/usr/bin/env bash
# Builds both programs and runs every test: unit and model tests, the Linux
# program under Xvfb (plain and under the sanitizers), the Windows program
# under Wine, the packages, the README's install commands on a fresh clone,
# and a minute of fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh

# shellcheck disable=SC2086
veskaro_require $VESKARO_BUILD_PACKAGES $VESKARO_RUN_PACKAGES $VESKARO_TEST_PACKAGES
veskaro_require --no-recommends $VESKARO_LEAN_TEST_PACKAGES

# How long each step took, so that the whole run's time can be kept down.
step() {
  local start=$SECONDS
  "$@"
  echo "test.sh: $* took $((SECONDS - start)) s"
}

# First, so that on a fresh clone the builds below carry on from its own.
step bash tests/package/readme_install.sh

for preset in linux win32 asan; do
  step cmake --preset "$preset"
  step cmake --build --preset "$preset"
  step ctest --preset "$preset" -j 2
done
step bash tools/screenshots.sh --check
step bash tests/fuzz/run.sh 60
