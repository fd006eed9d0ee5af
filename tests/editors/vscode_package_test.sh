#!/usr/bin/env bash
# The VS Code extension packs into a .vsix with vsce from the npm registry,
# holding the manifest, both grammars, the language configuration, the
# extension code and the language client it needs at run time.
# Usage: vscode_package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1
build=$(realpath "$2")
. "$root/tests/editors/npm_tools.sh"
status=0
install_editor_tools "$root" "$build" || status=$?
[ $status -eq 0 ] || exit $status
if [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
  echo "SKIPPED: vsce needs node 20 or later, this is node $(node --version)"
  exit 77
fi
if ! command -v unzip >/dev/null; then
  echo "SKIPPED: unzip is not installed (apt-get install unzip)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/editors/vscode" "$work/ormal"
cd "$work/ormal"
# The extension's own dependencies go into the copy, never into editors/.
timeout 600 npm install --omit=dev --no-audit --no-fund --loglevel=error
"$tools/node_modules/.bin/vsce" package --allow-missing-repository --out "$work/ormal.vsix" </dev/null
unzip -l "$work/ormal.vsix" >"$work/contents"
status=0
for member in extension/package.json extension/language-configuration.json extension/extension.js \
    extension/detect.js extension/syntaxes/ormal.tmLanguage.json extension/syntaxes/ormal-words.tmLanguage.json \
    extension/node_modules/vscode-languageclient/node.js; do
  if ! grep -q " $member\$" "$work/contents"; then
    echo "FAILED: $member is not in the package"
    status=1
  fi
done
[ $status -eq 0 ] && echo "ormal.vsix holds the extension"
exit $status
