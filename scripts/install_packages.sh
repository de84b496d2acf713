#!/usr/bin/env bash
# Installs the Debian packages that building varn and running its tests need, and
# only those that are missing; on a machine that has them all it does nothing. Runs
# apt-get as root, or through sudo for another user.
set -euo pipefail

# Each entry: a package, and a file or command that shows it is installed.
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v pkg-config >/dev/null || need+=(pkg-config)
command -v tmux >/dev/null || need+=(tmux)  # the tests that drive the program in a terminal
command -v clang-format >/dev/null || need+=(clang-format)
command -v run-clang-tidy >/dev/null || need+=(clang-tidy)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
[ -f /usr/include/term.h ] || need+=(libncurses-dev)
[ -f /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
[ -f /usr/include/csv.h ] || need+=(libcsv-dev)
# The sheets as PDF: cairo, drawn with a font of fontconfig's; and for the tests,
# poppler's tools, which read the PDF back, and the print service's text filter.
[ -f /usr/include/cairo/cairo-pdf.h ] || need+=(libcairo2-dev)
[ -f /usr/include/fontconfig/fontconfig.h ] || need+=(libfontconfig-dev)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || need+=(fonts-dejavu-core)
command -v pdftotext >/dev/null || need+=(poppler-utils)
[ -x /usr/lib/cups/filter/texttopdf ] || need+=(cups-filters)
# The print service: its client library, and the daemon and tools the tests start.
[ -f /usr/include/cups/cups.h ] || need+=(libcups2-dev)
[ -x /usr/sbin/cupsd ] || need+=(cups)
command -v lpadmin >/dev/null || need+=(cups-client)
# The package tests: formatting the manual page, building and reading the .deb.
command -v groff >/dev/null || need+=(groff-base)
command -v readelf >/dev/null || need+=(binutils)
command -v dpkg-deb >/dev/null || need+=(dpkg)

[ ${#need[@]} -eq 0 ] && exit 0
echo "installing: ${need[*]}" >&2
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "as root: apt-get update && apt-get install ${need[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}"
