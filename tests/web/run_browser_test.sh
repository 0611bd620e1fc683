#!/usr/bin/env bash
# web.browser: builds the site (scripts/web, on the dev build's assets), installs puppeteer-core
# from npm by this folder's package.json, and runs the browser test against Debian's chromium.
#   run_browser_test.sh SOURCE_DIR ASSET_DIR OUT_DIR
set -euo pipefail
src=$1 assets=$2 out=$3
mkdir -p "$out"
ZENTLE_WEB_ASSETS=$assets "$src/scripts/web"
node_dir=$src/build/web/node
mkdir -p "$node_dir"
if ! cmp -s "$src/tests/web/package.json" "$node_dir/package.json" || [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
  cp "$src/tests/web/package.json" "$node_dir/package.json"
  (cd "$node_dir" && npm install --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
ZENTLE_NODE_MODULES=$node_dir/node_modules exec node "$src/tests/web/browser_test.mjs" "$src/build/web/site" "$out"
