#!/usr/bin/env bash
# Each program carries Windows' exploit mitigations in its headers: ASLR with
# a high-entropy 64-bit base, DEP (NX) compatibility, and the stack protector
# compiled in.
set -euo pipefail
objdump=$1
shift
status=0
for exe in "$@"; do
  headers=$("$objdump" -p "$exe")
  flags=$(sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p' <<<"$headers")
  for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
    grep -qw "$flag" <<<"$flags" || { echo "$exe: DllCharacteristics lack $flag" >&2; status=1; }
  done
  checks=$("$objdump" -d "$exe" | grep -c 'call.*<__stack_chk_fail>' || true)
  if [ "$checks" -eq 0 ]; then
    echo "$exe: no function checks its stack canary" >&2
    status=1
  fi
  echo "$exe:" $(sed -n 's/^\t*\([A-Z_]*\)$/\1/p' <<<"$flags") "; $checks canary checks"
done
exit $status
