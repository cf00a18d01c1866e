#!/usr/bin/env bash
# Sets up, builds and runs the main job: the report tool on the bundled
# sample floor plan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
exec build/bin/qob_report "$@"
