# Sourced by the VS Code tests: installs the npm packages of npm/package.json
# into BUILD_DIR/editor-tools (ignored by git) once, and sets $tools to it.
# Skips the test (exit 77) when node or npm is missing or the npm registry
# cannot be reached; fails when the registry answers and the install fails.
install_editor_tools() {
  local root=$1 build=$2
  for program in node npm; do
    if ! command -v $program >/dev/null; then
      echo "SKIPPED: $program is not installed (apt-get install nodejs npm)"
      exit 77
    fi
  done
  tools=$build/editor-tools
  mkdir -p "$tools"
  (
    flock 9
    if cmp -s "$root/tests/editors/npm/package.json" "$tools/package.json" && [ -d "$tools/node_modules" ]; then
      exit 0
    fi
    if ! timeout 60 npm ping >/dev/null 2>&1; then
      echo "SKIPPED: the npm registry cannot be reached, so vscode-textmate, vscode-oniguruma, ajv and vsce cannot be fetched"
      exit 77
    fi
    cp "$root/tests/editors/npm/package.json" "$tools/package.json"
    if ! (cd "$tools" && timeout 900 npm install --no-audit --no-fund --loglevel=error); then
      rm -f "$tools/package.json"
      echo "FAILED: npm install of the editor test tools"
      exit 1
    fi
  ) 9>"$build/editor-tools.lock"
}
