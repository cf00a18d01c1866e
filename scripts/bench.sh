#!/usr/bin/env bash
# bench.sh [name...]: sets up, builds the benchmark programs in an optimised
# build and runs them (all of them, or the ones named: route, xml, excel,
# excel_dispatch, geometry, spreadsheet). Each prints its figures side by
# side with its peer measured in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DQOB_BUILD_TESTS=OFF >/dev/null
names=("$@")
if ((${#names[@]} == 0)); then
  names=(route xml excel excel_dispatch geometry spreadsheet)
fi
for name in "${names[@]}"; do
  program=build-release/bin/${name}_bench
  [ "$name" = spreadsheet ] && program=build-release/bin/qob_spreadsheet_bench
  echo "== $name"
  "$program"
done
