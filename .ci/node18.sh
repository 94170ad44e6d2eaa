#!/usr/bin/env bash
# The tests that run on node (the page's scripts, the site, the page in headless Chromium, the
# WebAssembly build's runner) once more under Debian 12's own node 18, the oldest node they support,
# whatever node the machine has. Nothing on the machine changes: Debian's nodejs and libnode are
# unpacked into a temporary folder, and the modules that node loads from /usr/share/nodejs (acorn,
# cjs-module-lexer, undici) are mounted there in a private mount namespace, for this run alone.
# The page's tests against the module with Asyncify's assertions (*_checked) drive the browser as
# their plain twins do and are left out.
# Usage (as root, after make test has built BUILD_DIR): .ci/node18.sh [BUILD_DIR]
set -euo pipefail

build=$(realpath "${1:-build}")
work=$(mktemp -d "${TMPDIR:-/tmp}/quellix-node18.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Debian's node 18, not another repository's (which a machine may prefer).
debian_version() {
    apt-cache madison nodejs | awk -F' *[|] *' '$2 ~ /^18\./ && $3 ~ /debian/ { print $2; exit }'
}
version=$(debian_version)
if [[ -z $version ]]; then
    apt-get update -q
    version=$(debian_version)
fi
[[ -n $version ]] || { echo "Debian's nodejs 18 is not in the package lists"; exit 1; }

(cd "$work" && apt-get download -q "nodejs=$version" "libnode108=$version" node-acorn node-cjs-module-lexer node-undici) 2>&1 |
    grep -v 'unsandboxed as root' || true
for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$work/root"; done

mkdir "$work/bin"
cat >"$work/bin/node" <<EOF
#!/bin/sh
LD_LIBRARY_PATH=$work/root/usr/lib/x86_64-linux-gnu exec $work/root/usr/bin/node "\$@"
EOF
chmod +x "$work/bin/node"
missing=$(LD_LIBRARY_PATH=$work/root/usr/lib/x86_64-linux-gnu ldd "$work/root/usr/bin/node" | grep 'not found' || true)
[[ -z $missing ]] || { echo "Debian's node 18 needs libraries this machine lacks: $missing"; exit 1; }

export QUELLIX_NODE18_WORK=$work QUELLIX_NODE18_BUILD=$build
unshare --mount --propagation private bash -euo pipefail -c '
    mount --bind "$QUELLIX_NODE18_WORK/root/usr/share/nodejs" /usr/share/nodejs
    export PATH=$QUELLIX_NODE18_WORK/bin:$PATH
    shown=$(node --version)
    [[ $shown == v18.* ]] || { echo "node is $shown, not Debian'\''s 18"; exit 1; }
    echo "node $shown (Debian $(dpkg-deb -f "$QUELLIX_NODE18_WORK"/nodejs_*.deb Version))"
    ctest --test-dir "$QUELLIX_NODE18_BUILD" --output-on-failure -j "$(nproc)" -R "^web\.|^replay\.terminal\.wasm_check$" -E _checked
'
