#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the host's C++
# tests (CTest/GoogleTest, some on their own Xvfb), the portable core's tests
# again under AddressSanitizer and UBSan, a short fuzzing run, the front end's
# type check, lint and format checks and Vitest suites, the real app under Xvfb driven through its
# pages, and the Debian package installed and started as a new user would.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test
# CI builds (this one and the sanitized one below) fail on any compiler warning.
export KAVIO_WARNINGS_AS_ERRORS=ON
scripts/build.sh

status=0
echo "== host tests (ctest)"
ctest --test-dir build --output-on-failure -j2 || status=1

echo "== portable core tests with AddressSanitizer and UBSan (ctest)"
scripts/sanitize-tests.sh || status=1

echo "== fuzzing the index parser, argument decoding and WebM finalizer (20 s each)"
scripts/fuzz.sh 20 || status=1

echo "== front end (tsc, ESLint with the layer rules, Prettier, vitest)"
(cd web && npx tsc --noEmit -p . && npm run --silent lint && npm run --silent format:check && npx vitest run) || status=1

echo "== recordings made by Chromium's own media stack (node --test)"
node --test --test-concurrency=1 tests/browser/ || status=1

echo "== real app under Xvfb (node --test)"
node --test --test-concurrency=1 tests/app/ || status=1

echo "== the Debian package: built, installed, started by a new user, purged (node --test)"
# One run at a time on a machine: each installs and purges the same package.
flock /run/lock/kavio-package-test.lock node --test --test-concurrency=1 tests/package/ || status=1

exit $status
