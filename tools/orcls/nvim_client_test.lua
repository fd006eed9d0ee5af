-- Neovim's own language-server client against orcls, on the project in
-- $PROJECT: the diagnostics it receives, a hover and a definition.
-- Run: ORCLS=... PROJECT=... nvim --headless -u NONE -i NONE -n -c "luafile this-file"
local orcls, root = os.getenv("ORCLS"), os.getenv("PROJECT")

local function fail(message)
  io.stderr:write("FAIL: " .. message .. "\n")
  vim.cmd("cquit 1")
end

local function expect(condition, message)
  if not condition then fail(message) end
end

vim.cmd("edit " .. root .. "/main.s")
local buffer = vim.api.nvim_get_current_buf()
local id = vim.lsp.start_client({ name = "orcls", cmd = { orcls }, root_dir = root })
expect(id ~= nil, "the client did not start orcls")
vim.lsp.buf_attach_client(buffer, id)

expect(vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 20), "no diagnostics arrived")
local diagnostic = vim.diagnostic.get(buffer)[1]
expect(diagnostic.lnum == 4 and diagnostic.col == 2 and diagnostic.end_col == 7,
       "diagnostic at " .. diagnostic.lnum .. ":" .. diagnostic.col .. "-" .. tostring(diagnostic.end_col))
expect(diagnostic.severity == vim.diagnostic.severity.ERROR, "severity " .. tostring(diagnostic.severity))
expect(diagnostic.message:find("Undefined symbol 'Shard'", 1, true), "message " .. diagnostic.message)

local client = vim.lsp.get_client_by_id(id)
local function ask(method, line, character)
  local params = { textDocument = { uri = vim.uri_from_bufnr(buffer) }, position = { line = line, character = character } }
  local answer = client.request_sync(method, params, 5000, buffer)
  expect(answer ~= nil and answer.err == nil, method .. " failed")
  return answer.result
end

local hover = ask("textDocument/hover", 2, 4)
expect(hover and hover.contents.value:find("InsertText(", 1, true), "hover: " .. vim.inspect(hover))

local definition = ask("textDocument/definition", 3, 3)
if vim.tbl_islist(definition) then definition = definition[1] end
expect(definition and definition.uri == vim.uri_from_fname(root .. "/inc.si"), "definition: " .. vim.inspect(definition))
expect(definition.range.start.line == 0 and definition.range.start.character == 5, "definition range")

client.stop()
vim.wait(2000, function() return client.is_stopped() end, 20)
io.stdout:write("neovim client: ok\n")
vim.cmd("qall!")
