#!/usr/bin/env bash
# CPack builds a Debian package holding the program, its manual page and the board files,
# with the control
# fields the archive expects. The package is built into and inspected in a temporary
# directory; nothing is installed on the machine.
# Usage: deb_package_test.sh BUILD_DIR PROJECT_VERSION SOURCE_DIR
set -euo pipefail
build=$1 version=$2 source=$3

if ! command -v cpack >/dev/null || ! command -v dpkg-deb >/dev/null ||
  ! command -v readelf >/dev/null; then
  echo "deb_package: cpack, dpkg-deb or readelf missing, not a Debian build machine" >&2
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/varn_*.deb)
if [ "${#debs[@]}" -ne 1 ] || ! [ -f "${debs[0]}" ]; then
  echo "FAIL: cpack made no single varn_*.deb" >&2
  exit 1
fi
deb=${debs[0]}

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort | tr '\n' ' ')
boards=$(cd "$source/boards" && for f in *.json; do echo "./usr/share/varn/boards/$f"; done |
  sort | tr '\n' ' ')
[ "$files" = "./usr/bin/varn ./usr/share/man/man1/varn.1 $boards" ] || fail "package files: $files"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = varn ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

# Every shared library the packaged program needs (libtinfo6 once it drives the
# terminal) is named in Depends by the package that owns it on this machine.
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/varn
depends=$(field Depends)
recommends=$(field Recommends)
# True when the field's text $1 names package $2 (with or without a version).
names_package() {
  local entry entries
  IFS=',' read -ra entries <<<"$1"
  for entry in "${entries[@]}"; do
    entry=${entry# }
    [ "${entry%% *}" = "$2" ] && return 0
  done
  return 1
}
depends_on() { names_package "$depends" "$1"; }
for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  # The copy the loader picks for this program, not another architecture's.
  path=$(ldd "$program" | awk -v s="$soname" '$1 == s { print $3 }')
  owner=""
  for candidate in "$path" "$(realpath -q "$path")"; do
    [ -n "$candidate" ] || continue
    owner=$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) || owner=""
    [ -n "$owner" ] && break
  done
  if [ -z "$owner" ]; then
    fail "no installed package owns $soname"
  elif ! depends_on "$owner"; then
    fail "varn needs $soname of $owner, but Depends is: $depends"
  fi
done

# The libraries the program loads itself when it first needs them: cairo (every PDF)
# a dependency, the print service's client only recommended. Neither is linked.
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for loaded in libcairo.so.2:Depends libcups.so.2:Recommends; do
  soname=${loaded%%:*} field_name=${loaded#*:}
  if grep -qx "$soname" <<<"$needed"; then
    fail "varn links $soname, which it should load only when it needs it"
  fi
  # Found where the loader finds the C library for this program's architecture.
  path=$(dirname "$(ldd "$program" | awk '$1 == "libc.so.6" { print $3 }')")/$soname
  owner=$(dpkg -S "$(realpath -q "$path")" 2>/dev/null | head -n 1 | cut -d: -f1) || owner=""
  [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) || owner=""
  if [ -z "$owner" ]; then
    fail "no installed package owns $soname"
    continue
  fi
  if [ "$field_name" = Depends ]; then
    depends_on "$owner" || fail "varn loads $soname of $owner, but Depends is: $depends"
  else
    names_package "$recommends" "$owner" ||
      fail "varn loads $soname of $owner when printing, but Recommends is: $recommends"
    depends_on "$owner" && fail "$owner is a dependency; it should only be recommended"
  fi
done

# The packaged program is stripped; the build tree keeps its debugging sections.
if readelf -S "$program" | grep -q '\.debug_'; then
  fail "packaged varn still carries debugging sections"
fi

[ "$failures" -eq 0 ] && echo "deb_package: $(basename "$deb") as expected"
exit $((failures > 0))
