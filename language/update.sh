#!/usr/bin/env bash
# Refreshes the translation sources from the code and forms of the program. Existing
# translations are kept; texts that no longer exist are dropped. Translate the new entries of
# language_zh.ts afterwards (language_en.ts needs none: English is the source language).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
lupdate -no-obsolete -locations none -source-language en \
  shell views chart report \
  -target-language en -ts language/language_en.ts
lupdate -no-obsolete -locations none -source-language en \
  shell views chart report \
  -target-language zh_CN -ts language/language_zh.ts
