#!/usr/bin/env bash
# Builds the Debian package from the build folder ($1), checks it with
# lintian, appstreamcli and desktop-file-validate, unpacks it into a
# temporary root and runs the unpacked morva-kbf on the installed keyboards.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "one package expected, got: ${debs[*]}"
deb=${debs[0]}
[ "$(basename "$deb")" = "morva_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"

# Dependencies come from the binaries: Qt's widgets, libxkbcommon, xcb.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libxkbcommon0 libxcb1 libc6 qt6-qpa-plugins; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

root=$work/root
dpkg-deb -x "$deb" "$root"
for path in usr/bin/morva usr/bin/morva-kbf \
    usr/share/morva/MORVA.NLS usr/share/morva/morva.deu.nls usr/share/morva/solden.hlp usr/share/morva/solden.deu.hlp \
    usr/share/morva/morva.fra.nls usr/share/morva/morva.esp.nls usr/share/morva/morva.jpn.nls \
    usr/share/morva/solden.fra.hlp usr/share/morva/solden.esp.hlp usr/share/morva/solden.jpn.hlp \
    usr/share/morva/keyboards/keysyms.ini usr/share/morva/keyboards/pc105.kbt usr/share/morva/keyboards/us.kbf \
    usr/share/morva/keyboards/morva.ini usr/share/morva/keyboards/layouts.ini usr/share/morva/keyboards/macros.ini \
    usr/share/applications/morva.desktop usr/share/mime/packages/morva-kbf.xml \
    usr/share/icons/hicolor/scalable/apps/morva.svg usr/share/icons/hicolor/48x48/apps/morva.png \
    usr/share/icons/hicolor/256x256/apps/morva.png \
    usr/share/man/man1/morva.1.gz usr/share/man/man1/morva-kbf.1.gz \
    usr/share/doc/morva/copyright usr/share/doc/morva/changelog.gz; do
  [ -s "$root/$path" ] || fail "the package lacks /$path"
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} = 1 ] && [ -f "${metainfo[0]}" ] || fail "one AppStream file expected"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate"
desktop=$root/usr/share/applications/morva.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Name\[de\]=.*' "$desktop" && grep -qx 'Comment\[de\]=.*' "$desktop" || fail "no German Name/Comment"

# The unpacked programs, as installed: no settings, no build tree to fall back on.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
unset DISPLAY WAYLAND_DISPLAY
[ "$("$root/usr/bin/morva-kbf" --version)" = "morva-kbf $version" ] || fail "morva-kbf --version"
[ "$("$root/usr/bin/morva" --version)" = "morva $version" ] || fail "morva --version"
keyboards=$root/usr/share/morva/keyboards
dump=$("$root/usr/bin/morva-kbf" dump "$keyboards/us.kbf") || fail "morva-kbf dump on the installed us.kbf"
grep -qx $'layout\tpc105.kbt' <<<"$dump" || fail "the dump names no layout"
[ "$(grep -c $'^outline\t' <<<"$dump")" = 105 ] || fail "the dump lacks the pc105 outlines"
# A layout that only the installed keyboard directory holds: found without
# --keyboard-dir only if that is the directory the tool uses.
cp "$keyboards/pc105.kbt" "$keyboards/installed-only.kbt"
sed 's/^KeyboardLayout=.*/KeyboardLayout=installed-only.kbt/' "$keyboards/us.kbf" >"$work/mine.kbf"
mine=$(cd "$work" && "$root/usr/bin/morva-kbf" dump mine.kbf) || fail "morva-kbf dump mine.kbf"
grep -qx $'layout\tinstalled-only.kbt' <<<"$mine" || fail "morva-kbf does not use the installed keyboard directory"
echo "package $(basename "$deb") checked"
