#!/usr/bin/env bash
# Sets up a fresh machine, builds Quillora and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target quillora
exec "${QUILLORA_BUILD_DIR:-$root/build}/quillora" "$@"
