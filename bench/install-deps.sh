#!/usr/bin/env bash
# Installs, from Debian's packages and only when missing, what bench/screen.sh needs beyond the
# build: an X server with a window manager, the X libraries that screentime is built with, xdotool
# for the untimed input, and sqlite3 to lay the bench file's archiving date. Not needed by the tests.
set -euo pipefail
"$(dirname "$0")/../scripts/install-deps.sh"
packages=(xvfb xauth openbox xdotool libx11-dev libxtst-dev libxdamage-dev sqlite3 faketime)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
