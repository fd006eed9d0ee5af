'use strict';
// The Ormal extension: `.s` files that read as Ormal, the orc32 build task,
// and the language server orcls when it is installed.
const fs = require('fs');
const path = require('path');
const vscode = require('vscode');
const { looksLikeOrmal } = require('./detect');

let client;

// The full name of an executable: `command` itself when it names a file,
// else the first match on PATH; null when there is none.
function findExecutable(command) {
  const candidates = command.includes(path.sep)
    ? [command]
    : (process.env.PATH || '').split(path.delimiter).filter(Boolean).map((dir) => path.join(dir, command));
  for (const candidate of candidates) {
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      if (fs.statSync(candidate).isFile()) return candidate;
    } catch (error) {
      // not this one
    }
  }
  return null;
}

function setting(name, fallback) {
  return vscode.workspace.getConfiguration('ormal').get(name, fallback);
}

// A `.s` file that another language (or none) claimed but reads as Ormal.
function adoptOrmalSource(document) {
  if (document.languageId !== 'ormal' && /\.s$/i.test(document.fileName) && looksLikeOrmal(document.getText())) {
    vscode.languages.setTextDocumentLanguage(document, 'ormal');
  }
}

// The task `orc32: compile`: the current file, messages in the gcc format,
// read by the $orc32 problem matcher.
function compileTask(definition) {
  const file = definition.file || '${file}';
  const execution = new vscode.ProcessExecution(setting('compiler.path', 'orc32'), [
    '--diagnostics-format=gcc',
    ...(definition.options || []),
    file,
  ]);
  const task = new vscode.Task(definition, vscode.TaskScope.Workspace, 'compile', 'orc32', execution, '$orc32');
  task.group = vscode.TaskGroup.Build;
  return task;
}

const taskProvider = {
  provideTasks: () => [compileTask({ type: 'orc32' })],
  resolveTask: (task) => (task.definition.type === 'orc32' ? compileTask(task.definition) : undefined),
};

// Starts orcls over standard input and output, when it can be found.
function startLanguageServer(context) {
  const server = findExecutable(setting('server.path', 'orcls'));
  if (!server) return;
  const { LanguageClient } = require('vscode-languageclient/node');
  client = new LanguageClient(
    'ormal',
    'Ormal language server',
    { command: server, args: [] },
    { documentSelector: [{ scheme: 'file', language: 'ormal' }, { scheme: 'untitled', language: 'ormal' }] }
  );
  client.start();
}

function activate(context) {
  vscode.workspace.textDocuments.forEach(adoptOrmalSource);
  context.subscriptions.push(vscode.workspace.onDidOpenTextDocument(adoptOrmalSource));
  context.subscriptions.push(vscode.tasks.registerTaskProvider('orc32', taskProvider));
  startLanguageServer(context);
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate, findExecutable };
