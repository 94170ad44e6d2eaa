#!/usr/bin/env bash
# Runs one case of the browser page's tests (page_test.mjs, or the script QUELLIX_PAGE_TEST names
# beside it) with node. Without node the case is
# skipped (status 77), except in CI (CI=true), where it fails; page_test.mjs does the same for
# Chromium, node_modules and the site.
source "$(dirname "$0")/../support/missing_tools.sh"
command -v node > /dev/null || without node "the browser tests"
exec node "$(dirname "$0")/${QUELLIX_PAGE_TEST:-page_test.mjs}" "$@"
