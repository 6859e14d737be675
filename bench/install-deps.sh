#!/usr/bin/env bash
# Installs, from Debian's packages and only when missing, what bench/screen.sh needs beyond the
# build: a window manager, the X libraries that screentime is built with, xdotool for the untimed
# input, and sqlite3 to lay the bench file's archiving date. Not needed by the tests.
set -euo pipefail
exec "$(dirname "$0")/../scripts/install-deps.sh" openbox xdotool libx11-dev libxtst-dev \
  libxdamage-dev sqlite3
