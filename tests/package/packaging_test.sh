#!/usr/bin/env bash
# `cmake --install` puts the program, its manual page and the board files where they
# belong, and nothing else, both staged under DESTDIR and into a plain prefix. Touches only a temporary
# directory (and the build tree's install manifest); the machine stays as it was.
# Usage: packaging_test.sh BUILD_DIR SOURCE_DIR PROJECT_VERSION
set -euo pipefail
build=$1 source=$2 version=$3

work=$(mktemp -d)
# The board files as installed: ./share/varn/boards/NAME.json, in the order find sorts.
boards=$(cd "$source/boards" && for f in *.json; do echo "./share/varn/boards/$f"; done | sort |
  tr '\n' ' ')
board_count=$(ls "$source"/boards/*.json | wc -l)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Checks one installed tree rooted at $1 (the prefix as seen from here).
check_tree() {
  local root=$1
  if ! [ -f "$root/bin/varn" ] || ! [ -x "$root/bin/varn" ]; then
    fail "$root/bin/varn is not an executable file"
  fi
  cmp -s "$source/docs/varn.1" "$root/share/man/man1/varn.1" ||
    fail "$root/share/man/man1/varn.1 is not the manual page of the source tree"
  local found
  found=$(cd "$root" && find . -type f -o -type l | sort | tr '\n' ' ')
  [ "$found" = "./bin/varn ./share/man/man1/varn.1 $boards" ] ||
    fail "installed files under $root: $found"
  local board
  for board in "$source"/boards/*.json; do
    cmp -s "$board" "$root/share/varn/boards/${board##*/}" ||
      fail "$root/share/varn/boards/${board##*/} is not the board file of the source tree"
  done
  # The installed program finds them by name there, beside its built-in default.
  local listing listed
  listing=$(XDG_CONFIG_HOME="$work/no-config" XDG_DATA_DIRS="$root/share" "$root/bin/varn" boards)
  listed=$(grep -c "$root/share/varn/boards/" <<<"$listing") || true
  [ "$listed" = "$board_count" ] ||
    fail "varn boards lists $listed of the $board_count installed boards: $listing"
  if grep -q "cannot be used" <<<"$listing"; then fail "an installed board cannot be used: $listing"; fi
  # The installed program runs and answers as the build that made it.
  local answer
  answer=$("$root/bin/varn" --version 2>&1 | head -n 1) || true
  [ "$answer" = "varn $version" ] || fail "$root/bin/varn --version said: $answer"
}

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$work/stage/usr"
outside=$(find "$work/stage" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "DESTDIR holds more than usr/: $outside"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix"

# The page names the version the build was made from, so the two cannot drift apart.
grep -q "^\.TH VARN 1 [^ ]* \"varn $version\"" "$source/docs/varn.1" ||
  fail "docs/varn.1: .TH line does not carry version $version"

[ "$failures" -eq 0 ] && echo "packaging: install layout as expected"
exit $((failures > 0))
