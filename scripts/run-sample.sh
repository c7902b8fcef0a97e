#!/usr/bin/env bash
# Builds the system and imports the shipped sample drawing into the stand-in host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$root/out"
drawing=${1:-$root/samples/case_eb10_r11.dwg}
"$root/build/bin/qvhost" import "$drawing" --json "$root/out/sample.json" --svg "$root/out/sample.svg"
echo "imported $drawing: summary above, host database in out/sample.json, picture in out/sample.svg"
