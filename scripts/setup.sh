#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only when
# something is missing. Quiet and quick when everything is there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkgconf git
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-dev libxslt1-dev libzip-dev zlib1g-dev
  libpolyclipping-dev libgeos-dev
  python3 python3-openpyxl unicode-data
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
