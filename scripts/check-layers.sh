#!/usr/bin/env bash
# The layers' source rules (scripts/check_source_layers.py): only platform/ and dialogs/ touch
# the host's files, only picture/ includes libjpeg and libexif, and only delivery/ reaches the
# network. Prints every offending file:line and fails on any, and fails when it cannot read the
# tree. The libraries' order itself is held by the link graph (scripts/check-link-layers.py).
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/check_source_layers.py" "$@"
