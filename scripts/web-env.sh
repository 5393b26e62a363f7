# Sourced by the web scripts: where the web build lives and what emcc needs to run here.
#   PICNIC_WEB_DIR   the web build folder (default build/web): deps/ (the libraries from Debian's
#                    sources, built once), cmake/ (the engine, the game and the host), site/ (what
#                    is served)
# Debian's emcc runs its JavaScript optimiser with the system's node, which finds acorn only
# through Debian's own module folder.
PICNIC_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PICNIC_WEB_DIR=${PICNIC_WEB_DIR:-$PICNIC_ROOT/build/web}
case "$PICNIC_WEB_DIR" in /*) ;; *) PICNIC_WEB_DIR=$PICNIC_ROOT/$PICNIC_WEB_DIR ;; esac
PICNIC_WEB_DEPS=$PICNIC_WEB_DIR/deps
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
web_jobs() {
  local n
  n=$(nproc)
  # The machine is shared: at most 8 jobs, as the desktop build.
  [ "$n" -gt 8 ] && n=8
  echo "$n"
}
