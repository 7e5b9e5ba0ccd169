#!/usr/bin/env bash
# Builds both programs and runs every test: unit and model tests, the Linux
# program under Xvfb and the Wayland compositors (plain and under the
# sanitizers, and built with X11 alone), the Windows program under Wine,
# the packages, the README's install commands on a fresh clone, and a
# minute of fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh

# shellcheck disable=SC2086
veskaro_require $VESKARO_BUILD_PACKAGES $VESKARO_RUN_PACKAGES $VESKARO_TEST_PACKAGES
veskaro_require --no-recommends $VESKARO_LEAN_TEST_PACKAGES

# What is compiled again with the same flags (the reduced build below, much
# of a second run) comes from ccache's store; paths below the checkout count
# as relative, so that another build folder or clone finds the same entries.
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER-ccache}
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR-1}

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
  # The X11 backend alone: the build without Wayland works, and X11's own
  # end-to-end tests pass in it. Right after the full build, whose objects
  # it shares.
  if [ "$preset" = linux ]; then
    step cmake --preset linux-no-wayland
    step cmake --build --preset linux-no-wayland
    step ctest --preset linux-no-wayland -j 2 -L e2e
  fi
done
step bash tools/screenshots.sh --check
step bash tests/fuzz/run.sh 60
