;;; emacs_test.el --- the Ormal mode in Emacs batch mode -*- lexical-binding: t -*-

;; Run by emacs_test.sh: the faces at the places of positions.tsv, the modes
;; of filetypes.tsv, `compile' over a faulty source, re-indenting a
;; well-indented source, and the eglot registration. Every failure is
;; printed; the exit code is the number of failures (at most 1).

(require 'cl-lib)
(require 'ormal-mode)

(defvar ormal-test-root (getenv "ORC_SOURCE_DIR"))
(defvar ormal-test-failures nil)
(defvar ormal-test-checked 0)

(defconst ormal-test-faces
  '((keyword font-lock-keyword-face) (command font-lock-builtin-face) (setting ormal-setting-face)
    (constant font-lock-constant-face) (string font-lock-string-face)
    (comment font-lock-comment-face font-lock-comment-delimiter-face) (key ormal-key-face)
    (directive font-lock-preprocessor-face) (number ormal-number-face) (invalid font-lock-warning-face)
    (textline font-lock-doc-face) (helptext ormal-help-text-face) (none nil))
  "The faces that each class of positions.tsv may have.")

(defun ormal-test-fail (format-string &rest arguments)
  (push (apply #'format format-string arguments) ormal-test-failures))

(defun ormal-test-rows (name)
  "The rows of the tab-separated table NAME, without its comment lines."
  (with-temp-buffer
    (insert-file-contents (expand-file-name (concat "tests/editors/" name) ormal-test-root))
    (cl-loop for line in (split-string (buffer-string) "\n" t)
             unless (string-prefix-p "#" line)
             collect (split-string line "\t"))))

(defun ormal-test-visit (file)
  "Visits FILE (from the source root) as a user would open it."
  (let ((buffer (find-file-noselect (expand-file-name file ormal-test-root))))
    (set-buffer buffer)
    (font-lock-ensure)
    buffer))

(defun ormal-test-face-at (position)
  (let ((face (get-text-property position 'face)))
    (if (listp face) (car face) face)))

(defun ormal-test-positions ()
  (dolist (row (ormal-test-rows "positions.tsv"))
    (cl-destructuring-bind (file line text class) row
      (with-current-buffer (ormal-test-visit file)
        (goto-char (point-min))
        (forward-line (1- (string-to-number line)))
        (let* ((start (search-forward text (line-end-position) t))
               (allowed (cdr (assq (intern class) ormal-test-faces))))
          (if (null start)
              (ormal-test-fail "%s:%s: \"%s\" is not on the line" file line text)
            (dolist (position (list (- start (length text)) (1- start)))
              (let ((face (ormal-test-face-at position)))
                (unless (memq face allowed)
                  (ormal-test-fail "%s:%s: \"%s\" has the face %s at %d, expected %s (%s)"
                                   file line text face position allowed class)))))
          (setq ormal-test-checked (1+ ormal-test-checked)))))))

(defun ormal-test-file-types ()
  (dolist (row (ormal-test-rows "filetypes.tsv"))
    (cl-destructuring-bind (file language) row
      (with-current-buffer (ormal-test-visit file)
        (let ((expected (if (equal language "ormal") 'ormal-mode 'asm-mode)))
          (unless (eq major-mode expected)
            (ormal-test-fail "%s: %s, expected %s" file major-mode expected)))
        (setq ormal-test-checked (1+ ormal-test-checked))))))

(defun ormal-test-compile ()
  "`compile' runs orc32 (on PATH) over a copy of the faulty source; each
message is parsed with its place and type (2 error, 1 warning, 0 note)."
  (let* ((directory (make-temp-file "ormal-compile" t))
         (source (expand-file-name "faulty.s" directory)))
    (copy-file (expand-file-name "tests/editors/fixtures/faulty.s" ormal-test-root) source)
    (with-current-buffer (find-file-noselect source)
      (unless (string-match-p "--diagnostics-format=gcc faulty\\.s\\'" compile-command)
        (ormal-test-fail "compile-command is %S" compile-command))
      (let ((buffer (compile compile-command)))
        (while (get-buffer-process buffer) (accept-process-output nil 0.1))
        (with-current-buffer buffer
          (compilation--ensure-parse (point-max))
          (goto-char (point-min))
          (let (found)
            (while (not (eobp))
              (let ((message (get-text-property (line-beginning-position) 'compilation-message)))
                (when message
                  (let ((location (compilation--message->loc message)))
                    (push (format "%s:%d:%d:%d" (caar (compilation--loc->file-struct location))
                                  (compilation--loc->line location) (compilation--loc->col location)
                                  (compilation--message->type message))
                          found))))
              (forward-line 1))
            (let ((expected '("faulty.s:5:17:0" "faulty.s:7:9:1" "faulty.s:8:5:2" "faulty.s:8:5:0")))
              (unless (equal (nreverse found) expected)
                (ormal-test-fail "compile found %S, expected %S" found expected)))))))
    (setq ormal-test-checked (1+ ormal-test-checked))))

(defun ormal-test-indentation ()
  "The fixture, flattened to the left margin, is indented back as it was."
  (let ((fixture (expand-file-name "tests/editors/fixtures/indented.s" ormal-test-root)))
    (with-temp-buffer
      (insert-file-contents fixture)
      (let ((original (buffer-string)))
        (goto-char (point-min))
        (while (re-search-forward "^[ \t]+" nil t) (replace-match ""))
        (ormal-mode)
        (setq indent-tabs-mode nil)
        (indent-region (point-min) (point-max))
        (let ((original-lines (split-string original "\n"))
              (lines (split-string (buffer-string) "\n"))
              (number 0))
          (cl-mapc (lambda (want got)
                     (setq number (1+ number))
                     (unless (equal want got)
                       (ormal-test-fail "indented.s:%d: indented as %S, expected %S" number got want)))
                   original-lines lines))))
    (setq ormal-test-checked (1+ ormal-test-checked))))

(defvar eglot-server-programs)
(defun ormal-test-eglot ()
  "Eglot starts orcls for Ormal buffers. Emacs before 29 has no eglot of its
own; an empty stand-in then shows what the mode registers when eglot loads."
  (unless (require 'eglot nil t)
    (setq eglot-server-programs nil)
    ;; Provided from no file, the after-load forms run at once.
    (let ((load-file-name nil)) (provide 'eglot)))
  (let ((entry (cl-find-if (lambda (entry) (eq (car entry) 'ormal-mode)) eglot-server-programs)))
    (unless (equal entry '(ormal-mode "orcls"))
      (ormal-test-fail "eglot-server-programs has %S for ormal-mode" entry)))
  (setq ormal-test-checked (1+ ormal-test-checked)))

(ormal-test-positions)
(ormal-test-file-types)
(ormal-test-compile)
(ormal-test-indentation)
(ormal-test-eglot)
(dolist (failure (reverse ormal-test-failures)) (message "%s" failure))
(message "%d checks, %d failures" ormal-test-checked (length ormal-test-failures))
(kill-emacs (if ormal-test-failures 1 0))
