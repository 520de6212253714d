#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# The base of the build roots is made by an mmdebstrap that inherits no descriptor above stderr,
# whatever the test was started with: its apt hook names a descriptor of its own as `cat >&N`,
# which dash reads only for a one-digit N. A stand-in mmdebstrap records what it was given.
# Usage: base-fds.sh WORK_DIR
set -euo pipefail
work="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rm -rf "$work"
mkdir -p "$work/bin"
cat >"$work/bin/mmdebstrap" <<'STANDIN'
#!/bin/bash
ls -l "/proc/$$/fd" >"$FDS_SEEN"
for arg; do
    if [[ "$arg" == *.tar.new ]]; then : >"$arg"; fi
done
exit 0
STANDIN
chmod +x "$work/bin/mmdebstrap"
export TRIMVEL_PACKAGE_CACHE="$work/cache" FDS_SEEN="$work/fds" PATH="$work/bin:$PATH"
source "$here/buildroot.sh"

# What ctest (its test log on 3) and a caller's own leftovers look like.
exec 3</dev/null 7</dev/null 10</dev/null
ensure_base >"$work/ensure_base.log"
if [[ ! -s "$FDS_SEEN" ]]; then
    echo "the stand-in mmdebstrap never ran; ensure_base said:"
    cat "$work/ensure_base.log"
    exit 1
fi
# The stand-in's own script stays on 255, closed on exec.
extra="$(awk 'NR > 1 && $9 !~ /^(0|1|2|255)$/' "$FDS_SEEN")"
if [[ -n "$extra" ]]; then
    echo "mmdebstrap inherited descriptors above stderr:"
    echo "$extra"
    exit 1
fi
echo "mmdebstrap inherited only stdin, stdout and stderr"
