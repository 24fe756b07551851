#!/usr/bin/env bash
# Installs the page tests' node modules from the lock file, once.
set -euo pipefail
cd "$(dirname "$0")/../tests/page"
[[ -f package.json ]] || exit 0
[[ -d node_modules/playwright-core ]] || npm ci --no-audit --no-fund --loglevel=error
