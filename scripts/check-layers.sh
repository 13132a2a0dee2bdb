#!/usr/bin/env bash
# The dependency order of the libraries: only platform/ touches the host's files, only
# picture/ includes libjpeg and libexif, and only delivery/ includes the network: libcurl,
# libmicrohttpd, libqrencode and the socket headers. Prints every offending file:line and fails
# on any.
set -uo pipefail
cd "$(dirname "$0")/.."

above_platform=(browser main shared settings picture catalogue delivery install uninstall tools/admin)
host_calls='HostPath\(|::open\(|\bfstat\(|\bmko?stemp\(|std::[io]?fstream|\bfopen\(|#include\s*<(fcntl\.h|sys/stat\.h|fstream)>'
# Files are written and removed above platform/ only through the layer, never by std::filesystem.
fs_writes='#include\s*"HostFile\.h"|(std::filesystem|\bfs)::(create_directories|create_directory|create_directory_symlink|create_symlink|create_hard_link|copy|copy_file|copy_symlink|permissions|remove|remove_all|rename|resize_file)\('
picture_libraries='#include\s*[<"](jpeglib\.h|jerror\.h|libexif/)'
# Every library of the programs and the admin tool, but delivery/; the tests' own clients are not
# part of a program.
beside_delivery=(platform picture settings catalogue shared browser main install uninstall tools/admin)
network_libraries='#include\s*[<"](curl/|microhttpd\.h|qrencode\.h|sys/socket\.h|netinet/|arpa/inet\.h|netdb\.h|ifaddrs\.h)'

failed=0
report() { # $1: what is wrong, $2: the offending lines
  if [ -n "$2" ]; then
    printf '%s:\n%s\n' "$1" "$2" >&2
    failed=1
  fi
}

report "Host file calls above platform/ (use the layer's PlainFile, OwnerOnlyFile, QtFileName)" \
  "$(git grep --untracked -nE "$host_calls" -- "${above_platform[@]/%//*.cpp}" "${above_platform[@]/%//*.h}")"

report "Host files written or removed above platform/ (use the layer's units)" \
  "$(git grep --untracked -nE "$fs_writes" -- "${above_platform[@]/%//*.cpp}" "${above_platform[@]/%//*.h}")"

# bench/ compares the programs against libjpeg on purpose; the test fixtures write EXIF blocks
# with libexif, but encode their JPEGs through Qt.
report "libjpeg or libexif included outside picture/" \
  "$(git grep --untracked -nE "$picture_libraries" -- '*.cpp' '*.h' ':!picture/' ':!bench/' |
    grep -vE '^tests/[^:]*:[0-9]+:#include\s*<libexif/')"

report "Network libraries or socket headers included outside delivery/" \
  "$(git grep --untracked -nE "$network_libraries" -- "${beside_delivery[@]/%//*.cpp}" "${beside_delivery[@]/%//*.h}")"

exit "$failed"
