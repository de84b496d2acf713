#!/usr/bin/env bash
# The include rules of the source folders, which the libraries' link lines also hold:
#   - calc/links, calc/channel, calc/board and calc/plan reach the console only for its
#     numbers and the failure type (values in, values out: no terminal, no printer);
#   - within calc/, links lies under channel under board under plan: none reaches up;
#   - nothing in calc/ or console/ reaches app/, nothing in console/ reaches calc/;
#   - app/formats reads and writes formats without the command line, and so does
#     app/paper, the PDF: the one folder that reaches cairo;
#   - of the program, only app/main.cpp reaches the dialogue.
# Usage: check_layering.sh [SOURCE_DIR]; prints each include that breaks a rule.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

status=0
# refuse FOLDERS... -- PATTERN [ALLOWED]: an include of PATTERN in FOLDERS, unless ALLOWED.
refuse() {
  local folders=()
  while [ "$1" != -- ]; do
    folders+=("$1")
    shift
  done
  local pattern=$2 allowed=${3:-}
  local found
  found=$(grep -rnE "^#include \"$pattern" "${folders[@]}" --include='*.cpp' --include='*.hpp' || true)
  [ -n "$allowed" ] && found=$(grep -vE "$allowed" <<<"$found" || true)
  if [ -n "$found" ]; then
    echo "$found"
    status=1
  fi
}

refuse calc/links calc/channel calc/board calc/plan -- 'console/' '"console/(number/[a-z_]+|run_failure)\.hpp"'
refuse calc/links calc/channel calc/board calc/plan -- 'calc/dialogue/'
refuse calc/links -- 'calc/(channel|board|plan)/'
refuse calc/channel -- 'calc/(board|plan)/'
refuse calc/board -- 'calc/plan/'
refuse calc console -- 'app/'
refuse console -- 'calc/'
refuse app/formats -- 'app/(cli|commands|paper)/'
refuse app/paper -- 'app/(cli|commands)/'
if grep -rlE '^#include <cairo' calc console app tests bench --include='*.cpp' --include='*.hpp' |
  grep -v '^app/paper/'; then
  echo "only app/paper reaches cairo"
  status=1
fi
refuse app/cli -- 'app/commands/'
refuse app -- 'calc/dialogue/' '^app/main\.cpp:'
if [ -n "$(find calc app -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.hpp' \) ! -path app/main.cpp \
  ! -path 'app/standard_output.*' ! -path 'app/replaced_file.*')" ]; then
  echo "sources directly in calc/ or app/ belong in a folder of their concern"
  status=1
fi
[ "$status" = 0 ] && echo "layering: every include keeps to its layer"
exit "$status"
