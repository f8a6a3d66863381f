#!/usr/bin/env bash
# ./build.sh demo       install what is missing, build, and open the purchase-order workspace on a demo database
# ./build.sh test       install what is missing, build, and run the tests
# ./build.sh sanitize   install what is missing, then build the tests in build-sanitize/ under
#                       AddressSanitizer and UndefinedBehaviorSanitizer and run them there; CI runs
#                       it after "test"
set -euo pipefail
cd "$(dirname "$0")"
what=${1:-test}
./.ci/deps
jobs=$(nproc 2>/dev/null || echo 2)
case "$what" in
  test|demo)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$jobs"
    ;;
esac
case "$what" in
  test)
    ctest --test-dir build --output-on-failure -j "$jobs" -E '^bench_'
    ;;
  sanitize)
    # A finding stops its test with the sanitizer's report on standard error. -O1 and line
    # tables only: half the compile time of the normal flags, and stacks still name their lines.
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPTA_SANITIZE=ON \
      -DZEPTA_BUILD_BENCH=OFF \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
    cmake --build build-sanitize -j "$jobs"
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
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
    echo "usage: $0 demo|test|sanitize" >&2; exit 2 ;;
esac
