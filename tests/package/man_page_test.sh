#!/usr/bin/env bash
# The manual page formats without a single groff warning (all warning classes on).
# Usage: man_page_test.sh MAN_PAGE
set -euo pipefail
page=$1

if ! command -v groff >/dev/null; then
  echo "man_page: groff missing, the page cannot be checked" >&2
  exit 77
fi
warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "$warnings" >&2
  exit 1
fi
# A section the page must have; a missing one would also format without warnings.
for section in NAME SYNOPSIS DESCRIPTION OPTIONS DIALOGUE CHART KEYS ENVIRONMENT FILES BOARDS \
  '"EXIT STATUS"' EXAMPLES; do
  grep -q "^\.SH $section\$" "$page" || { echo "FAIL: no section $section" >&2; exit 1; }
done
echo "man_page: formats cleanly"
