#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages.txt that are not installed yet.
# Set SKYHOOK_SKIP_PACKAGES=1 to skip this on a machine whose packages you manage yourself.
set -euo pipefail

list="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/packages.txt"

if [[ "${SKYHOOK_SKIP_PACKAGES:-}" == 1 ]]; then
  exit 0
fi
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "ensure-packages: no dpkg-query here (not Debian?); install the packages in tools/packages.txt yourself" >&2
  exit 0
fi

missing=()
while IFS= read -r line || [[ -n "$line" ]]; do
  package="${line%%#*}"
  package="${package//[[:space:]]/}"
  [[ -z "$package" ]] && continue
  status="$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
  if [[ "$status" != installed ]]; then
    missing+=("$package")
  fi
done <"$list"

if ((${#missing[@]} == 0)); then
  exit 0
fi

if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "ensure-packages: missing ${missing[*]}, and not root and no sudo to install them" >&2
  exit 1
fi
echo "ensure-packages: installing ${missing[*]}" >&2
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
