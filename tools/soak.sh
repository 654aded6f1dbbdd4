#!/usr/bin/env bash
# The long forms of the soak and the kill test (CI runs short ones): FP_SOAK_MINUTES simulated
# minutes of random play (default 30) and FP_KILLS kills of a running game (default 200).
# Arguments go to cmake, e.g. ./tools/soak.sh -DFP_WITH_SDL=OFF; BUILD_DIR picks the build dir.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" --target unit_tests
FP_SOAK_MINUTES=${FP_SOAK_MINUTES:-30} FP_KILLS=${FP_KILLS:-200} \
  "$build/unit_tests" --gtest_filter='Soak.*:Reliability.Killed*'
