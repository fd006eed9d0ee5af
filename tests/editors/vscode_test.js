'use strict';
// The VS Code extension under node (see vscode_test.sh): package.json and
// both grammars against their schemas, every include of the grammar found,
// the scopes at the places of positions.tsv through vscode-textmate and
// vscode-oniguruma, the problem matcher over orc32's messages, the
// indentation rules, the content detection of filetypes.tsv, and the
// extension's code against a stand-in of the VS Code API.
// Usage: node vscode_test.js SOURCE_DIR ORC32_BINARY
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const Ajv = require('ajv');
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const [root, orc32] = process.argv.slice(2);
const extension = path.join(root, 'editors/vscode');
const failures = [];
let checked = 0;
const fail = (text) => failures.push(text);
const readJson = (file) => JSON.parse(fs.readFileSync(file, 'utf8'));
const manifest = readJson(path.join(extension, 'package.json'));
const grammarFiles = manifest.contributes.grammars.map((grammar) => path.join(extension, grammar.path));

// The innermost scope each class of positions.tsv may have.
const scopes = {
  keyword: /^keyword\.control\.ormal$/,
  command: /^support\.function\.builtin\.ormal$/,
  setting: /^variable\.language\.setting\.ormal$/,
  constant: /^constant\.language\.(predefined\.)?ormal$/,
  string: /^string\.quoted\.(double|single)\.ormal$/,
  comment: /^comment\.(line\.double-slash|block)\.ormal$/,
  key: /^constant\.character\.key\.ormal$/,
  directive: /^keyword\.control\.directive\.ormal$/,
  number: /^constant\.numeric\.(decimal|hex|binary)\.ormal$/,
  invalid: /^invalid\.illegal\.number\.ormal$/,
  textline: /^string\.unquoted\.text-line\.ormal$/,
  helptext: /^string\.quoted\.(double|single)\.help\.ormal$/,
  none: /^(source\.ormal|meta\.block\.text\.ormal)$/,
};

function rows(name) {
  return fs
    .readFileSync(path.join(root, 'tests/editors', name), 'utf8')
    .split('\n')
    .filter((line) => line.trim() !== '' && !line.startsWith('#'))
    .map((line) => line.split('\t'));
}

function checkSchemas() {
  const ajv = new Ajv({ allErrors: true });
  const validate = (schemaName, file) => {
    const valid = ajv.validate(readJson(path.join(root, 'tests/editors/schemas', schemaName)), readJson(file));
    if (!valid) fail(`${path.relative(root, file)}: ${ajv.errorsText(ajv.errors)}`);
    checked++;
  };
  validate('extension-manifest.schema.json', path.join(extension, 'package.json'));
  for (const file of grammarFiles) validate('tmlanguage.schema.json', file);
  const configuration = path.join(extension, manifest.contributes.languages[0].configuration);
  if (!fs.existsSync(configuration)) fail(`${configuration} is missing`);
  if (!fs.existsSync(path.join(extension, manifest.main))) fail(`${manifest.main} is missing`);
}

// Every `#rule` and `scope#rule` include names a rule that exists: the
// tokenizer would silently pass over one that does not.
function checkIncludes() {
  const grammars = Object.fromEntries(grammarFiles.map((file) => [readJson(file).scopeName, readJson(file)]));
  const visit = (rule, grammar) => {
    if (rule.include) {
      const [scope, name] = rule.include.startsWith('#') ? [grammar.scopeName, rule.include.slice(1)] : rule.include.split('#');
      const target = grammars[scope];
      if (!target || (name && !(target.repository || {})[name])) fail(`${grammar.scopeName}: include ${rule.include} finds nothing`);
      checked++;
    }
    for (const child of rule.patterns || []) visit(child, grammar);
    for (const child of Object.values(rule.repository || {})) visit(child, grammar);
  };
  for (const grammar of Object.values(grammars)) visit(grammar, grammar);
}

async function loadGrammar() {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const byScope = Object.fromEntries(grammarFiles.map((file) => [readJson(file).scopeName, file]));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scope) =>
      byScope[scope] ? textmate.parseRawGrammar(fs.readFileSync(byScope[scope], 'utf8'), byScope[scope]) : null,
  });
  return registry.loadGrammar('source.ormal');
}

// The tokens of every line of a file: arrays of {startIndex, endIndex, scopes}.
function tokenize(grammar, file) {
  let stack = textmate.INITIAL;
  return fs
    .readFileSync(path.join(root, file), 'latin1')
    .split(/\r?\n/)
    .map((line) => {
      const result = grammar.tokenizeLine(line, stack);
      stack = result.ruleStack;
      return { text: line, tokens: result.tokens };
    });
}

function checkPositions(grammar) {
  const files = {};
  for (const [file, line, text, className] of rows('positions.tsv')) {
    files[file] = files[file] || tokenize(grammar, file);
    const { text: lineText, tokens } = files[file][Number(line) - 1];
    const start = lineText.indexOf(text);
    checked++;
    if (start < 0) {
      fail(`${file}:${line}: "${text}" is not on the line`);
      continue;
    }
    for (const column of [start, start + text.length - 1]) {
      const token = tokens.find((t) => t.startIndex <= column && column < t.endIndex);
      const innermost = token.scopes[token.scopes.length - 1];
      if (!scopes[className].test(innermost))
        fail(`${file}:${line}:${column + 1}: "${text}" has the scope ${innermost}, expected ${className}`);
    }
  }
}

// The problem matcher over what orc32 prints for the faulty source: each
// message with its place and severity.
function checkProblemMatcher() {
  const directory = fs.mkdtempSync(path.join(require('os').tmpdir(), 'ormal-'));
  fs.copyFileSync(path.join(root, 'tests/editors/fixtures/faulty.s'), path.join(directory, 'faulty.s'));
  let output = '';
  try {
    execFileSync(orc32, ['--diagnostics-format=gcc', 'faulty.s'], { cwd: directory, encoding: 'latin1' });
  } catch (error) {
    output = error.stdout + error.stderr;
  }
  fs.rmSync(directory, { recursive: true });
  const pattern = manifest.contributes.problemMatchers[0].pattern;
  const regexp = new RegExp(pattern.regexp);
  const found = output
    .split('\n')
    .map((line) => regexp.exec(line))
    .filter(Boolean)
    .map((m) => `${m[pattern.file]}:${m[pattern.line]}:${m[pattern.column]}:${m[pattern.severity]}:${m[pattern.code] || ''}`);
  const expected = [
    'faulty.s:5:17:note:0005',
    'faulty.s:7:9:warning:1108',
    'faulty.s:8:5:error:2335',
    'faulty.s:8:5:note:',
  ];
  if (JSON.stringify(found) !== JSON.stringify(expected))
    fail(`problem matcher found ${JSON.stringify(found)}, expected ${JSON.stringify(expected)}`);
  checked++;
}

// Which lines the indentation rules indent after and out-dent.
function checkIndentationRules() {
  const rules = readJson(path.join(extension, 'language-configuration.json')).indentationRules;
  const increase = new RegExp(rules.increaseIndentPattern.pattern, rules.increaseIndentPattern.flags);
  const decrease = new RegExp(rules.decreaseIndentPattern.pattern, rules.decreaseIndentPattern.flags);
  const cases = [
    ['proc Main()', true, false],
    ['public integer proc Twice(integer n)', true, false],
    ['forward proc Later()', false, false],
    ['    IF x == 1', true, false],
    ['    if i == 5 continue endif', false, false],
    ['    elseif x', true, true],
    ['    else', true, true],
    ['        when 1, 2', true, true],
    ['    endcase', false, true],
    ['end Main', false, true],
    ['    do 3 times', true, false],
    ['    until total < 50', false, true],
    ['keydef LineKeys', true, false],
    ['    total = total + 1', false, false],
    ['    Message("end")', false, false],
  ];
  for (const [line, opens, closes] of cases) {
    if (increase.test(line) !== opens) fail(`increaseIndentPattern ${opens ? 'misses' : 'matches'} "${line}"`);
    if (decrease.test(line) !== closes) fail(`decreaseIndentPattern ${closes ? 'misses' : 'matches'} "${line}"`);
    checked++;
  }
}

function checkDetection() {
  const { looksLikeOrmal } = require(path.join(extension, 'detect.js'));
  const extensions = manifest.contributes.languages[0].extensions;
  for (const [file, language] of rows('filetypes.tsv')) {
    const byName = extensions.includes(path.extname(file));
    const ormal = byName || (path.extname(file) === '.s' && looksLikeOrmal(fs.readFileSync(path.join(root, file), 'latin1')));
    if (ormal !== (language === 'ormal')) fail(`${file}: ${ormal ? 'ormal' : 'not ormal'}, expected ${language}`);
    checked++;
  }
}

// extension.js against a stand-in of the VS Code API (VS Code itself does
// not run here): the task it provides, the `.s` documents it switches, and
// the language client it starts only when orcls is on PATH.
function checkExtensionCode() {
  const Module = require('module');
  const recorded = { switched: [], clients: [] };
  const settings = {};
  class FakeClient {
    constructor(id, name, serverOptions, clientOptions) {
      Object.assign(this, { id, serverOptions, clientOptions, started: false, stopped: false });
      recorded.clients.push(this);
    }
    start() { this.started = true; }
    stop() { this.stopped = true; }
  }
  const document = (fileName, languageId, text) => ({ fileName, languageId, getText: () => text });
  const vscode = {
    workspace: {
      getConfiguration: () => ({ get: (name, fallback) => (name in settings ? settings[name] : fallback) }),
      textDocuments: [document('/m/keys.s', 'plaintext', 'proc Main()\nend\n'), document('/m/start.s', 'plaintext', '\t.text\n')],
      onDidOpenTextDocument: (handler) => ((recorded.onOpen = handler), { dispose() {} }),
    },
    languages: { setTextDocumentLanguage: (doc, id) => recorded.switched.push(`${doc.fileName}:${id}`) },
    tasks: { registerTaskProvider: (type, provider) => ((recorded.providers = { [type]: provider }), { dispose() {} }) },
    ProcessExecution: class { constructor(process, args) { Object.assign(this, { process, args }); } },
    Task: class {
      constructor(definition, scope, name, source, execution, matchers) {
        Object.assign(this, { definition, name, source, execution, matchers });
      }
    },
    TaskScope: { Workspace: 1 },
    TaskGroup: { Build: 'build' },
  };
  const load = Module._load;
  Module._load = function (request, ...rest) {
    if (request === 'vscode') return vscode;
    if (request === 'vscode-languageclient/node') return { LanguageClient: FakeClient };
    return load.call(this, request, ...rest);
  };
  const savedPath = process.env.PATH;
  const bin = fs.mkdtempSync(path.join(require('os').tmpdir(), 'ormal-bin-'));
  try {
    const extensionCode = require(path.join(extension, 'extension.js'));
    const expect = (what, got, want) => {
      checked++;
      if (JSON.stringify(got) !== JSON.stringify(want)) fail(`extension.js: ${what} is ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
    };
    process.env.PATH = bin;
    extensionCode.activate({ subscriptions: [] });
    recorded.onOpen(document('/m/menu.si', 'ormal', 'menu M()\nend\n'));
    recorded.onOpen(document('/m/more.s', 'asm', '// keys\n<Ctrl A> Up()\n'));
    expect('the documents switched to Ormal', recorded.switched, ['/m/keys.s:ormal', '/m/more.s:ormal']);
    expect('the clients started without orcls', recorded.clients.length, 0);
    const [task] = recorded.providers.orc32.provideTasks();
    expect('the task', [task.execution.process, task.execution.args, task.matchers, task.group],
      ['orc32', ['--diagnostics-format=gcc', '${file}'], '$orc32', 'build']);
    settings['compiler.path'] = '/opt/orc32';
    const resolved = recorded.providers.orc32.resolveTask({ definition: { type: 'orc32', file: 'a.s', options: ['-m'] } });
    expect('the resolved task', [resolved.execution.process, resolved.execution.args], ['/opt/orc32', ['--diagnostics-format=gcc', '-m', 'a.s']]);
    fs.writeFileSync(path.join(bin, 'orcls'), '#!/bin/sh\n', { mode: 0o755 });
    extensionCode.activate({ subscriptions: [] });
    const client = recorded.clients[0] || {};
    expect('the language client', [client.serverOptions, client.started, (client.clientOptions || {}).documentSelector],
      [{ command: path.join(bin, 'orcls'), args: [] }, true,
       [{ scheme: 'file', language: 'ormal' }, { scheme: 'untitled', language: 'ormal' }]]);
    extensionCode.deactivate();
    expect('the client stopped on deactivation', client.stopped, true);
  } finally {
    process.env.PATH = savedPath;
    Module._load = load;
    fs.rmSync(bin, { recursive: true });
  }
}

async function main() {
  checkSchemas();
  checkIncludes();
  checkPositions(await loadGrammar());
  checkProblemMatcher();
  checkIndentationRules();
  checkDetection();
  checkExtensionCode();
  for (const failure of failures) console.log(failure);
  console.log(`${checked} checks, ${failures.length} failures`);
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(error.stack);
  process.exit(1);
});
