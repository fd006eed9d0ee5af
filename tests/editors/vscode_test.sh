#!/usr/bin/env bash
# The VS Code extension under node with vscode-textmate, vscode-oniguruma
# and ajv from the npm registry (see vscode_test.js).
# Usage: vscode_test.sh SOURCE_DIR ORC32_BINARY BUILD_DIR
set -euo pipefail
root=$1
orc32=$(realpath "$2")
build=$(realpath "$3")
. "$root/tests/editors/npm_tools.sh"
status=0
install_editor_tools "$root" "$build" || status=$?
[ $status -eq 0 ] || exit $status
NODE_PATH=$tools/node_modules node "$root/tests/editors/vscode_test.js" "$root" "$orc32"
