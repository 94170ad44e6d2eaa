#!/usr/bin/env bash
# Runs tests of the page's scripts (FILE.test.mjs) under node's test runner. Without node they are
# skipped (status 77), except in CI (CI=true), where that fails.
source "$(dirname "$0")/../support/missing_tools.sh"
command -v node > /dev/null || without node "the page's script tests"
exec node --test "$@"
