;;; ormal-mode.el --- major mode for Ormal, the macro language of KVE -*- lexical-binding: t -*-

;; Keywords: languages

;;; Commentary:

;; Colours, comments, indentation and the build command for Ormal sources
;; (`.s', `.si', `.ui').  A `.s' file is taken for Ormal only when its
;; first meaningful lines look like Ormal, so that assembler sources keep
;; their own mode.  `M-x compile' runs orc32 with the gcc message format and
;; lists its errors, warnings and notes; eglot starts the language server
;; orcls.  The word lists come from ormal-words.el, which is generated from
;; the compiler's tables.
;;
;; Installation:
;;   (add-to-list 'load-path "/path/to/orc32/editors/emacs")
;;   (require 'ormal-mode)

;;; Code:

(require 'compile)
(require 'ormal-words)

(defgroup ormal nil
  "Ormal, the macro language of the KVE editor."
  :group 'languages
  :prefix "ormal-")

(defcustom ormal-indent-offset 4
  "Columns a block's lines stand inside it."
  :type 'integer)

(defcustom ormal-compiler "orc32"
  "The Ormal compiler that `compile' runs."
  :type 'string)

(defcustom ormal-language-server '("orcls")
  "The language server command eglot starts for Ormal buffers."
  :type '(repeat string))

(defface ormal-setting-face '((t :inherit font-lock-variable-name-face))
  "Face for the editor's configuration variables (settings).")
(defface ormal-key-face '((t :inherit font-lock-constant-face :weight bold))
  "Face for key literals such as <Ctrl K>.")
(defface ormal-number-face '((t :inherit font-lock-constant-face))
  "Face for numbers.")
(defface ormal-help-text-face '((t :inherit font-lock-doc-face))
  "Face for the lines of helpdef and datadef blocks.")

;;;; Syntax

(defvar ormal-mode-syntax-table
  (let ((table (make-syntax-table)))
    ;; `//' to the end of the line and `/* ... */', which do not nest.
    (modify-syntax-entry ?/ ". 124b" table)
    (modify-syntax-entry ?* ". 23" table)
    (modify-syntax-entry ?\n "> b" table)
    (modify-syntax-entry ?\r "> b" table)
    ;; Strings in either quote, without escapes.
    (modify-syntax-entry ?\" "\"" table)
    (modify-syntax-entry ?' "\"" table)
    (modify-syntax-entry ?\\ "." table)
    (modify-syntax-entry ?_ "w" table)
    (dolist (char '(?< ?> ?= ?+ ?- ?& ?| ?^ ?~ ?$ ?# ?: ?, ?.))
      (modify-syntax-entry char "." table))
    table)
  "Syntax table of `ormal-mode'.")

(defun ormal--end-string-at-line-end (line-end)
  "Ends a string still open at LINE-END there, as the compiler does.
Its opening quote and the line end become string fences."
  (let ((state (save-excursion (syntax-ppss line-end))))
    (when (nth 3 state)
      (put-text-property (nth 8 state) (1+ (nth 8 state)) 'syntax-table (string-to-syntax "|"))
      (string-to-syntax "|"))))

(defconst ormal--syntax-propertize
  (syntax-propertize-rules
   ;; A `$' line is text: its quotes and slashes start nothing.
   ("^[ \t]*\\$.*" (0 "."))
   ;; So is the name of a key literal at the start of a line, as in <'>.
   ("^[ \t]*\\(<\\(?:>\\|[^>\n]+\\)>\\)" (1 "."))
   ;; A string ends with its line.
   ("\n" (0 (ormal--end-string-at-line-end (match-beginning 0)))))
  "Gives `$' lines and key literals plain punctuation syntax, and ends
strings at the end of their line.")

;;;; Colours

(defconst ormal--key-regexp
  (concat "<\\(?:" (regexp-opt ormal-words-key-modifiers) "[ \t]+\\)?"
          "\\(?:Grey" (regexp-opt ormal-words-grey-keys)
          "\\|KeyPad" (regexp-opt ormal-words-keypad-keys)
          "\\|" (regexp-opt ormal-words-key-names)
          "\\|[0-9]\\w*\\|[^ \t>\n]\\)>")
  "A key literal with a known key name, anywhere on a line.")

(defconst ormal--block-head-regexp "^[ \t]*\\(helpdef\\|datadef\\|end\\)\\>"
  "The first and the last line of a text block.")

(defun ormal--in-text-block-p (position)
  "Whether POSITION is on a line of a helpdef or datadef block, below its head."
  (save-excursion
    (goto-char position)
    (beginning-of-line)
    (let ((case-fold-search t))
      (and (re-search-backward ormal--block-head-regexp nil t)
           (member (downcase (match-string 1)) '("helpdef" "datadef"))))))

(defun ormal--match-text-block-string (limit)
  "Finds the next string before LIMIT on a line of a text block."
  (let (found)
    (while (and (not found) (re-search-forward "\"[^\"\n]*\"\\|'[^'\n]*'" limit t))
      (let ((start (match-beginning 0)))
        (when (save-match-data (and (nth 3 (syntax-ppss (1+ start))) (ormal--in-text-block-p start)))
          (setq found t))))
    found))

(defconst ormal-font-lock-keywords
  `(("^[ \t]*\\$.*" . font-lock-doc-face)
    ("^[ \t]*\\(<\\(?:>\\|[^>\n]+\\)>\\)" 1 'ormal-key-face)
    (,ormal--key-regexp . 'ormal-key-face)
    (,(concat "#" (regexp-opt ormal-words-directives) "\\>") . font-lock-preprocessor-face)
    (ormal--match-text-block-string 0 'ormal-help-text-face t)
    ("\\<_\\w*_\\>" . font-lock-constant-face)
    (,(regexp-opt ormal-words-keywords 'words) . font-lock-keyword-face)
    (,(regexp-opt ormal-words-commands 'words) . font-lock-builtin-face)
    (,(regexp-opt ormal-words-settings 'words) . 'ormal-setting-face)
    (,(regexp-opt ormal-words-constants 'words) . font-lock-constant-face)
    ;; 31, 0x1F, 1Fh, 11111b; any other word that starts with a digit is an
    ;; invalid number.
    ("\\<\\(?:0x[0-9a-f]*\\|[0-9][0-9a-f]*h\\|[01]+b\\|[0-9]+\\)\\>" . 'ormal-number-face)
    ("\\<[0-9]\\w*\\>" . font-lock-warning-face)
    ("^[ \t]*\\(\\sw+\\):[ \t]*$" 1 font-lock-constant-face))
  "Colours of `ormal-mode'; the word lists match without regard to case.")

;;;; Indentation

(defconst ormal--opens
  (concat "^[ \t]*\\(?:\\(?:\\(?:public\\|protected\\)[ \t]+\\)?\\(?:\\(?:integer\\|string\\)[ \t]+\\)?proc\\>"
          "\\|\\(?:if\\|elseif\\|else\\|while\\|repeat\\|loop\\|for\\|do\\|case\\|when\\|otherwise\\)\\>"
          "\\|\\(?:keydef\\|cmdmap\\|menu\\|menubar\\|helpdef\\|datadef\\|dll\\|binary\\|config\\)\\>\\)")
  "A line that opens a block.")

(defconst ormal--closes
  "^[ \t]*\\(?:end\\|endif\\|endwhile\\|until\\|endloop\\|endfor\\|enddo\\|endconfig\\|elseif\\|else\\|when\\|otherwise\\)\\>"
  "A line that closes a block, or closes one and opens the next.")

(defconst ormal--closed-on-line
  "\\<\\(?:end\\|endif\\|endwhile\\|until\\|endloop\\|endfor\\|enddo\\|endcase\\|endconfig\\)\\>"
  "A closing word later on the line: the block opened and closed there.")

(defconst ormal--key-line "^[ \t]*\\(?:<[^>\n]+>\\|\\[[[:alpha:]_][[:alnum:]_]*\\]\\)"
  "A key assignment: `<Key>' in key tables, `[Command]' in command maps.")

(defconst ormal--top-level
  (concat "^[ \t]*\\(?:\\(?:public\\|protected\\|forward\\)[ \t]+\\|\\(?:\\(?:integer\\|string\\)[ \t]+\\)?proc\\>"
          "\\|\\(?:keydef\\|cmdmap\\|menu\\|menubar\\|helpdef\\|datadef\\|dll\\|binary\\|config\\|register\\)\\>\\)")
  "The items that stand only at the top level.")

(defconst ormal--proc-line "^[ \t]*\\(?:\\(?:integer\\|string\\)[ \t]+\\)?proc\\>"
  "A procedure declaration without a prefix.")

(defun ormal--code (&optional line)
  "The text of LINE (default: the current line) without strings and comment."
  (save-excursion
    (when line (goto-char (point-min)) (forward-line (1- line)))
    (let ((text (buffer-substring-no-properties (line-beginning-position) (line-end-position)))
          (case-fold-search t))
      (setq text (replace-regexp-in-string "\"[^\"]*\"\\|'[^']*'" "\"\"" text t t))
      (replace-regexp-in-string "//.*\\'" "" text t t))))

(defun ormal--matches (regexp text)
  "Whether TEXT matches REGEXP, without regard to case."
  (let ((case-fold-search t))
    (string-match-p regexp text)))

(defun ormal--line-indentation (line)
  "The indentation of LINE."
  (save-excursion (goto-char (point-min)) (forward-line (1- line)) (current-indentation)))

(defun ormal--blank-p (line)
  "Whether LINE is blank."
  (ormal--matches "\\`[ \t]*\\'" (ormal--code line)))

(defun ormal--previous-nonblank (line)
  "The last line above LINE that is not blank, or 0."
  (let ((previous (1- line)))
    (while (and (> previous 0) (save-excursion (goto-char (point-min)) (forward-line (1- previous))
                                              (looking-at-p "[ \t]*$")))
      (setq previous (1- previous)))
    previous))

(defun ormal--previous-code (line)
  "The last line above LINE that holds code (no comment, directive or label)."
  (let ((previous (ormal--previous-nonblank line)))
    (while (and (> previous 0)
                (save-excursion (goto-char (point-min)) (forward-line (1- previous))
                                (looking-at-p "[ \t]*\\(?://\\|#\\|\\sw+:[ \t]*$\\)")))
      (setq previous (ormal--previous-nonblank previous)))
    previous))

(defun ormal--in-dll-block-p (line)
  "Whether the declaration on LINE stands inside a dll block."
  (let ((own (ormal--line-indentation line))
        (above (1- line))
        result)
    (while (and (> above 0) (not result))
      (if (and (not (ormal--blank-p above)) (< (ormal--line-indentation above) own))
          (setq result (if (ormal--matches "^[ \t]*dll\\>" (ormal--code above)) 'yes 'no))
        (setq above (1- above))))
    (eq result 'yes)))

(defun ormal--opens-p (line)
  "Whether LINE opens a block."
  (let ((code (ormal--code line)))
    (and (ormal--matches ormal--opens code)
         (not (and (ormal--matches ormal--closed-on-line code) (not (ormal--matches ormal--closes code))))
         (or (not (ormal--matches ormal--proc-line code)) (not (ormal--in-dll-block-p line))))))

(defun ormal--key-statement-column (line)
  "The column where the statements of the key assignment on LINE start.
Nil when the line holds only its keys."
  (let ((code (ormal--code line))
        (case-fold-search t))
    (when (string-match (concat ormal--key-line "\\(?:[ \t]*<[^>\n]+>\\)?[ \t]*") code)
      (and (< (match-end 0) (length code)) (match-end 0)))))

(defun ormal--key-above (line)
  "The indentation of the key assignment above LINE whose statements reach it.
Nil when the line above belongs to no key assignment."
  (let ((above (ormal--previous-nonblank line))
        result)
    (while (and (> above 0) (not result))
      (let ((code (ormal--code above)))
        (cond ((ormal--matches ormal--key-line code) (setq result (ormal--line-indentation above)))
              ((or (= (ormal--line-indentation above) 0) (ormal--matches ormal--top-level code))
               (setq above 0))
              (t (setq above (ormal--previous-nonblank above))))))
    result))

(defun ormal--key-level (line)
  "The indentation of a key assignment on LINE."
  (let ((above (ormal--previous-nonblank line))
        result)
    (while (and (> above 0) (not result))
      (let ((code (ormal--code above)))
        (cond ((ormal--matches ormal--key-line code) (setq result (ormal--line-indentation above)))
              ((ormal--matches "^[ \t]*\\(?:keydef\\|cmdmap\\)\\>" code)
               (setq result (+ (ormal--line-indentation above) ormal-indent-offset)))
              ((or (ormal--matches "^[ \t]*end\\>" code) (ormal--matches "\\`[^ \t]" code)) (setq result 0))
              (t (setq above (ormal--previous-nonblank above))))))
    (or result 0)))

(defun ormal--after-line (previous)
  "The indentation a statement gets from the code line PREVIOUS above it."
  (if (ormal--matches ormal--key-line (ormal--code previous))
      (or (ormal--key-statement-column previous) (+ (ormal--line-indentation previous) ormal-indent-offset))
    (+ (ormal--line-indentation previous) (if (ormal--opens-p previous) ormal-indent-offset 0))))

(defun ormal--statement-indentation (code previous)
  "The indentation of the statement CODE below the code line PREVIOUS."
  (let ((indentation (ormal--after-line previous))
        (above (ormal--code previous)))
    (cond ((ormal--matches "^[ \t]*endcase\\>" code)
           (- indentation (cond ((ormal--matches "^[ \t]*case\\>" above) 0)
                                ((ormal--matches "^[ \t]*\\(?:when\\|otherwise\\)\\>" above) ormal-indent-offset)
                                (t (* 2 ormal-indent-offset)))))
          ((ormal--matches "^[ \t]*\\(?:when\\|otherwise\\)\\>" code)
           (- indentation (if (ormal--matches "^[ \t]*case\\>" above) 0 ormal-indent-offset)))
          ((ormal--matches ormal--closes code) (- indentation ormal-indent-offset))
          (t indentation))))

(defun ormal--top-level-indentation (previous)
  "The indentation of a top-level item below the code line PREVIOUS: a
procedure of a dll block is one of its lines."
  (let ((above (ormal--code previous)))
    (cond ((ormal--matches "^[ \t]*dll\\>" above) (+ (ormal--line-indentation previous) ormal-indent-offset))
          ((and (ormal--matches ormal--proc-line above) (ormal--in-dll-block-p previous))
           (ormal--line-indentation previous))
          (t 0))))

(defun ormal-calculate-indentation ()
  "The indentation of the current line."
  (let* ((line (line-number-at-pos))
         (code (ormal--code))
         (previous (ormal--previous-code line)))
    (cond ((ormal--matches "^[ \t]*#" code) (current-indentation))
          ((or (= previous 0) (ormal--matches "^[ \t]*\\(?:\\$\\|\\sw+:[ \t]*$\\)" code)) 0)
          ((ormal--matches ormal--key-line code) (ormal--key-level line))
          ((ormal--matches ormal--top-level code) (ormal--top-level-indentation previous))
          ((and (ormal--matches "^[ \t]*end\\>" code) (ormal--key-above line))
           (- (ormal--key-above line) ormal-indent-offset))
          (t (max 0 (ormal--statement-indentation code previous))))))

(defun ormal-indent-line ()
  "Indents the current line by the block keywords."
  (interactive)
  (let ((indentation (ormal-calculate-indentation))
        (offset (- (current-column) (current-indentation))))
    (indent-line-to indentation)
    (when (> offset 0) (move-to-column (+ indentation offset)))))

;;;; Building

(add-to-list 'compilation-error-regexp-alist-alist
             '(ormal "^\\([^:\n]+\\):\\([0-9]+\\):\\(?:\\([0-9]+\\):\\)? \\(?:error\\|\\(warning\\)\\|\\(note\\)\\): "
                     1 2 3 (4 . 5)))
(add-to-list 'compilation-error-regexp-alist 'ormal)

(defun ormal--compile-command ()
  "The command that compiles the current file."
  (concat ormal-compiler " --diagnostics-format=gcc "
          (if buffer-file-name (shell-quote-argument (file-name-nondirectory buffer-file-name)) "")))

;;;; File types

(defconst ormal--source-lines
  '("^[ \t]*\\(?:\\(?:public\\|protected\\|forward\\)[ \t]+\\)?\\(?:\\(?:integer\\|string\\)[ \t]+\\)?proc[ \t]+[[:alpha:]_]"
    "^[ \t]*\\(?:integer\\|string\\|constant\\|register\\|keydef\\|cmdmap\\|menubar\\|menu\\|helpdef\\|datadef\\)[ \t]+[[:alpha:]_]"
    "^[ \t]*\\(?:forward\\|public\\|protected\\)[ \t]+[[:alpha:]_]"
    "^[ \t]*config[ \t]*\\(?://.*\\)?$"
    "^[ \t]*dll[ \t]+\\[?\""
    "^[ \t]*#\\(?:include\\|ifexist\\|ifnexist\\)[ \t]*\\[?\""
    "^[ \t]*#\\(?:ifdef\\|ifndef\\)[ \t]+\\(?:ORC_INVOKED\\|WIN32\\|WIN32GUI\\|_UI_MACRO_\\)\\>"
    "^[ \t]*#\\(?:message\\|warning\\)[ \t]"
    "^\\$\\(?:[ \t]\\|$\\)"
    "^<\\(?:[^ \t\n][^>\n]*\\)?>")
  "Lines that only an Ormal source begins with.")

(defconst ormal--assembler-lines
  '("^[ \t]*\\.[[:alpha:]]" "^[^\"'\n]*%[[:alpha:]]" "^[ \t]*[#;@]\\(?:[ \t]\\|$\\)"
    "^[ \t]*#[ \t]*include[ \t]*<" "^[ \t]*[[:alpha:]_][[:alnum:]_]*:[ \t]*\\.[[:alpha:]]")
  "Lines that only an assembler source begins with.")

(defun ormal--first-deciding-line ()
  "Among the first 40 lines of the buffer that are neither blank nor comments,
the language of the first that only one language would begin with: `ormal',
`assembler', or nil."
  (save-excursion
    (goto-char (point-min))
    (let ((seen 0) (case-fold-search t) result)
      (while (and (not result) (< seen 40) (not (eobp)))
        (cond ((looking-at-p "[ \t]*\\(?://.*\\)?$") (forward-line 1))
              ((looking-at "[ \t]*/\\*")
               (goto-char (match-end 0))
               (if (search-forward "*/" nil 'move) (forward-line 1) (goto-char (point-max))))
              (t
               (let ((line (buffer-substring-no-properties (line-beginning-position) (line-end-position))))
                 (cond ((seq-some (lambda (regexp) (string-match-p regexp line)) ormal--assembler-lines)
                        (setq result 'assembler))
                       ((seq-some (lambda (regexp) (string-match-p regexp line)) ormal--source-lines)
                        (setq result 'ormal))))
               (setq seen (1+ seen))
               (forward-line 1))))
      result)))

(defun ormal-source-p ()
  "Whether the buffer is a `.s' file that reads as Ormal."
  (and buffer-file-name
       (string-match-p "\\.s\\'" buffer-file-name)
       (eq (ormal--first-deciding-line) 'ormal)))

;;;; The mode

;;;###autoload
(define-derived-mode ormal-mode prog-mode "Ormal"
  "Major mode for Ormal macro sources of the KVE editor.
\\[compile] compiles the file with orc32 and lists its messages."
  :syntax-table ormal-mode-syntax-table
  (setq-local font-lock-defaults '(ormal-font-lock-keywords nil t))
  (setq-local syntax-propertize-function ormal--syntax-propertize)
  (setq-local comment-start "// ")
  (setq-local comment-end "")
  (setq-local comment-start-skip "\\(?://+\\|/\\*+\\)[ \t]*")
  (setq-local indent-line-function #'ormal-indent-line)
  (setq-local compile-command (ormal--compile-command)))

;;;###autoload
(add-to-list 'auto-mode-alist '("\\.\\(?:ui\\|si\\|UI\\|SI\\)\\'" . ormal-mode))
;;;###autoload
(add-to-list 'magic-mode-alist '(ormal-source-p . ormal-mode))

(with-eval-after-load 'eglot
  (defvar eglot-server-programs)
  (add-to-list 'eglot-server-programs `(ormal-mode . ,ormal-language-server)))

(provide 'ormal-mode)

;;; ormal-mode.el ends here
