#!/usr/bin/env bash
# Builds the web game (scripts/web-build.sh) and serves it on 127.0.0.1, printing the address.
#   scripts/web.sh [PORT]       (default 8080; PICNIC_WEB_DIR as for web-build.sh)
# Any plain static file server will do: the page needs no special headers.
set -euo pipefail
source "$(dirname "$0")/web-env.sh"
PORT=${1:-8080}
case "$PORT" in *[!0-9]*|'') echo "web: the port must be a number" >&2; exit 2 ;; esac
"$PICNIC_ROOT/scripts/web-build.sh"
echo "web: the game is at http://127.0.0.1:$PORT/ (Ctrl-C stops the server)"
exec /usr/bin/python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$PICNIC_WEB_DIR/site"
