#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built package (default: the one tools/package.sh makes) with the checkers of its
# ecosystem, then runs the programs from its contents, unpacked into a temporary folder.
# The corpus of real item files comes from ORVANDEL_CORPUS_DIR (default ../shared/corpus/real).
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(tools/package.sh)}
corpus=${ORVANDEL_CORPUS_DIR:-../shared/corpus/real}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "== lintian $deb"
status=0
lintian --fail-on error "$deb" >"$tmp/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$tmp/lintian.txt" || true
[ "$status" -eq 0 ] || { echo "lintian reports errors"; exit 1; }

echo "== dependencies from dpkg-shlibdeps"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
grep -q 'libqt6widgets6' <<<"$depends" || { echo "Depends lacks the Qt libraries"; exit 1; }

dpkg-deb -x "$deb" "$tmp/contents"
root=$tmp/contents

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/orvandel.desktop"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

echo "== the programs from the package"
for page in orvandel orvandel-cli; do
    [ -s "$root/usr/share/man/man1/$page.1.gz" ] || { echo "missing man page $page(1)"; exit 1; }
done
for completion in bash-completion/completions/orvandel-cli zsh/vendor-completions/_orvandel-cli \
                  fish/vendor_completions.d/orvandel-cli.fish; do
    [ -s "$root/usr/share/$completion" ] || { echo "missing completion $completion"; exit 1; }
done
[ -s "$root/usr/share/doc/orvandel/README.md" ] || { echo "missing README"; exit 1; }
"$root/usr/bin/orvandel-cli" --version
# Without any display, as a package check or a terminal over ssh would run it.
env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/orvandel" --version
if [ -f "$corpus/MANIFEST.tsv" ]; then
    # A file that the editor's layout reproduces byte for byte: check must find nothing.
    item=$(awk -F'\t' '$7 == "yes" { print $1; exit }' "$corpus/MANIFEST.tsv")
    "$root/usr/bin/orvandel-cli" check "$corpus/$item"
    echo "check $item: clean"
else
    echo "no corpus at $corpus: check of a real item skipped"
fi
echo "package checks passed: $deb"
