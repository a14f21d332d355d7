#!/usr/bin/env bash
# Configures a build tree of the repository: CMake, Ninja, RelWithDebInfo.
#
#   configure.sh [BUILD_DIR [-DNAME=VALUE ...]]   default: build/ in the repository
#
# Further -D arguments go to CMake as they are.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
if (( $# > 0 )); then shift; fi

cache="$build/CMakeCache.txt"
if [[ -f "$cache" ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  echo "configure: $(basename "$build")/ was made with another generator; remove $(basename "$build")/ and try again" >&2
  exit 1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
