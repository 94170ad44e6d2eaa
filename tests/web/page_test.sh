#!/usr/bin/env bash
# Runs one case of the browser page's tests (page_test.mjs, or the script QUELLIX_PAGE_TEST names
# beside it) with node. Without node the case is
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
exec node "$(dirname "$0")/${QUELLIX_PAGE_TEST:-page_test.mjs}" "$@"
