#!/usr/bin/env bash
# Runs tests of the page's scripts (FILE.test.mjs) under node's test runner. Without node they are
# skipped (status 77), except in CI (CI=true), where that fails.
if ! command -v node > /dev/null; then
    if [[ ${CI:-} == true ]]; then
        echo "FAIL: node missing, and CI needs the page's script tests"
        exit 1
    fi
    echo "skipped: node not installed"
    exit 77
fi
exec node --test "$@"
