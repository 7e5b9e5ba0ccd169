#!/usr/bin/env bash
# Debian's own checks of the package: any tag fails it, the informational
# ones too (the hardening tags are informational).
set -euo pipefail
deb=$1

lintian --fail-on error,warning,info --info --tag-display-limit 0 "$deb"
