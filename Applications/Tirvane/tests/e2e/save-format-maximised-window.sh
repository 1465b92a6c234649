#!/usr/bin/env bash
# save-format-window.sh with the editor's window maximised first, as a user does it (a double click on the
# window manager's title bar): the save dialog's file-type list still opens at its box, not elsewhere on
# the screen.
# Usage: save-format-maximised-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
GLIMMORA_E2E_MAXIMISED=1 exec bash "$here/save-format-window.sh" "$@"
