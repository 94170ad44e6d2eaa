# Sourced by the tests that need a tool or a build that a machine may lack: without it such a test is
# skipped (status 77), except in CI (CI=true), where a missing tool fails the run.
# shellcheck shell=bash
#
#   without WHAT TEST      WHAT is missing, which TEST needs; ends the test either way
without() {
    if [[ ${CI:-} == true ]]; then
        echo "FAIL: $1 missing, and CI needs $2"
        exit 1
    fi
    echo "skipped: $1 missing"
    exit 77
}
