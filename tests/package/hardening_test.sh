#!/usr/bin/env bash
# The installed binary carries Debian's hardening: PIE, the stack protector,
# fortified functions, read-only relocations and immediate binding, as
# hardening-check finds them. Its control-flow check reads the program's
# CET note, which Debian 12's C start files (crt1.o, without CET) drop from
# every program linked here; the code itself is built with -fcf-protection.
set -euo pipefail
root=$2
hardening-check --nocfprotection "$root/usr/bin/veskaro"
