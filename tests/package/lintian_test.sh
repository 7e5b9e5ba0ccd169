#!/usr/bin/env bash
# Debian's own checks of the package: any tag fails it, the informational
# ones too (the hardening tags are informational). Lintian fails only on the
# tags it displays, and it displays the informational ones only when asked
# (--display-info); --info merely explains each tag shown.
set -euo pipefail
deb=$1

lintian --fail-on error,warning,info --display-info --info --tag-display-limit 0 "$deb"
