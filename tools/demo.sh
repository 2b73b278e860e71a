#!/usr/bin/env bash
# Builds Dashvane, writes the demo data set and opens the dashboard on it with the launch token.
#   DASHVANE_BUILD_DIR  the build folder (default build)
#   DASHVANE_SCALE      tiny, demo or large (default demo)
#   DASHVANE_SHOT       a PNG file: instead of staying open, the dashboard writes a picture of the
#                       screen there once its recap board is shown, and ends. Meant for a run
#                       without a desktop under xvfb-run, where the window is on a screen nobody
#                       sees. DASHVANE_SHOT_WAIT (seconds, default 20) bounds the wait: a start-up
#                       that shows no recap board by then (a message box waiting for its click)
#                       is pictured as it stands, and the script fails.
set -euo pipefail
shot=${DASHVANE_SHOT:+$(realpath -m "$DASHVANE_SHOT")}
cd "$(dirname "$0")/.."

# shellcheck source=tools/deps.sh
source tools/deps.sh
dashvane_install_deps

build=${DASHVANE_BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
# Everything `cmake --install` installs: the programs, their fetch helper and the sample writer.
cmake --build "$build" -j"$(nproc)" --target dashvane dashvane-dump dashvane-sample

# dashvane-sample prints the environment that points the program at the set it wrote. Its
# output is taken whole first, so it has ended and been waited for before the dashboard starts.
settings=$("$build/sampledata/dashvane-sample" --scale "${DASHVANE_SCALE:-demo}" "$build/demo")
while IFS= read -r setting; do
    [ -n "$setting" ] && export "${setting?}"
done <<<"$settings"

if [ -z "$shot" ]; then
    exec "$build/app/dashvane" 4K907M13P
fi
rm -f "$shot"
status=0
DASHVANE_SHOT=$shot "$build/app/dashvane" 4K907M13P || status=$?
[ -f "$shot" ] && echo "wrote $shot"
exit "$status"
