#!/usr/bin/env bash
# Runs one case of the browser page's tests (page_test.mjs) with node. Without node the case is
# skipped (status 77), except in CI (CI=true), where it fails; page_test.mjs does the same for
# Chromium, node_modules and the site.
if ! command -v node > /dev/null; then
    if [[ ${CI:-} == true ]]; then
        echo "FAIL: node missing, and CI needs the browser tests"
        exit 1
    fi
    echo "skipped: node not installed"
    exit 77
fi
exec node "$(dirname "$0")/page_test.mjs" "$@"
