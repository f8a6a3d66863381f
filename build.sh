#!/usr/bin/env bash
# ./build.sh demo   install what is missing, build, and open the purchase-order workspace on a demo database
# ./build.sh test   install what is missing, build, and run the tests
set -euo pipefail
cd "$(dirname "$0")"
what=${1:-test}
./.ci/deps
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
case "$what" in
  test)
    ctest --test-dir build --output-on-failure -j "$jobs" -E '^bench_'
    ;;
  demo)
    # The purchase-order workspace on the demo database (created on first run in ./demo-db).
    # Without a display it is drawn offscreen into demo-workspace.png instead.
    export ZEPTA_PASSWORD=${ZEPTA_PASSWORD:-demo}
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      build/host/zepta-host --db demo-db --user DEMO
    else
      QT_QPA_PLATFORM=offscreen build/host/zepta-host --db demo-db --user DEMO --screenshot demo-workspace.png
      echo "No display: the workspace was drawn into $(pwd)/demo-workspace.png"
    fi
    ;;
  *)
    echo "usage: $0 demo|test" >&2; exit 2 ;;
esac
