#!/usr/bin/env bash
# Every binary the package installs, the program and its modules, carries
# Debian's hardening: PIE, the stack protector, fortified functions,
# read-only relocations and immediate binding, as hardening-check finds
# them. Its control-flow check reads the program's CET note, which Debian
# 12's C start files (crt1.o, without CET) drop from every program linked
# here; the code itself is built with -fcf-protection.
set -euo pipefail
root=$2

binaries=()
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' \n')" = 177ELF ] && binaries+=("$file")
done < <(find "$root" -type f -print0 | sort -z)
case " ${binaries[*]-} " in
  *" $root/usr/bin/veskaro "*) ;;
  *) echo "hardening: the package has no usr/bin/veskaro" >&2; exit 1 ;;
esac

status=0
for binary in "${binaries[@]}"; do
  checks=(--nocfprotection)
  # The accessibility module calls no C library function that fortify can
  # check: its only candidates, memmove and strlen, come from libstdc++'s
  # inline string and vector code, which calls the compiler's builtins.
  [ "$(basename "$binary")" = veskaro-accessible.so ] && checks+=(--nofortify)
  hardening-check "${checks[@]}" "$binary" || status=1
done
exit $status
