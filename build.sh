#!/usr/bin/env bash
# ./build.sh demo   install what is missing, build, and run the main job on a demo database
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
    [ -d demo-db ] || build/host/zepta-sql create demo-db --demo
    ZEPTA_PASSWORD=${ZEPTA_PASSWORD:-demo} build/host/zepta-sql demo-db --user DEMO \
      -e "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM ZEPTA_FIS.EMPRESA ORDER BY CODIGO_EMPRESA"
    ;;
  *)
    echo "usage: $0 demo|test" >&2; exit 2 ;;
esac
