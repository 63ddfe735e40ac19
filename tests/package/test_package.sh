#!/usr/bin/env bash
# Builds the Debian package from the build folder ($1), checks it with
# lintian, appstreamcli and desktop-file-validate, unpacks it into a
# temporary root and runs the unpacked morva-kbf on the installed keyboards,
# on the user's own keyboard directory made from them, and as a normal user
# on a keyboard of a folder of the user's.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "one package expected, got: ${debs[*]}"
deb=${debs[0]}
[ "$(basename "$deb")" = "morva_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"

# Dependencies come from the binaries: Qt's widgets, printing and SVG,
# libxkbcommon, xcb.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6printsupport6 libqt6svg6 libxkbcommon0 libxcb1 libc6 qt6-qpa-plugins; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 \
  || { cat "$work/lintian.log"; fail "lintian reports errors"; }
cat "$work/lintian.log"
# The sanitizer build checks those calls itself and is built unhardened.
hardened=true
grep -q -- '-fsanitize' "$build/CMakeCache.txt" && hardened=false
! $hardened || ! grep -E 'hardening-no-(bindnow|fortify-functions|relro)' "$work/lintian.log" \
  || fail "lintian's hardening notes"

root=$work/root
dpkg-deb -x "$deb" "$root"
for path in usr/bin/morva usr/bin/morva-kbf \
    usr/share/morva/MORVA.NLS usr/share/morva/morva.deu.nls usr/share/morva/solden.hlp usr/share/morva/solden.deu.hlp \
    usr/share/morva/morva.fra.nls usr/share/morva/morva.esp.nls usr/share/morva/morva.jpn.nls \
    usr/share/morva/solden.fra.hlp usr/share/morva/solden.esp.hlp usr/share/morva/solden.jpn.hlp \
    usr/share/morva/keyboards/keysyms.ini usr/share/morva/keyboards/pc105.kbt usr/share/morva/keyboards/us.kbf \
    usr/share/morva/keyboards/jp106.kbt usr/share/morva/keyboards/abnt2.kbt \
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
unset DISPLAY WAYLAND_DISPLAY XDG_DATA_HOME
# Built hardened: every symbol bound at start-up, the checked C library calls.
for program in morva morva-kbf; do
  $hardened || break
  dynamic=$(readelf -d "$root/usr/bin/$program") symbols=$(nm -D "$root/usr/bin/$program")
  grep -q 'FLAGS.*NOW' <<<"$dynamic" || fail "$program is not linked with -z now"
  grep -q '__[a-z]*_chk' <<<"$symbols" || fail "$program calls none of the checked C library functions"
done
[ "$("$root/usr/bin/morva-kbf" --version)" = "morva-kbf $version" ] || fail "morva-kbf --version"
[ "$("$root/usr/bin/morva" --version)" = "morva $version" ] || fail "morva --version"
keyboards=$root/usr/share/morva/keyboards
dump=$("$root/usr/bin/morva-kbf" dump "$keyboards/us.kbf") || fail "morva-kbf dump on the installed us.kbf"
grep -qx $'layout\tpc105.kbt' <<<"$dump" || fail "the dump names no layout"
[ "$(grep -c $'^outline\t' <<<"$dump")" = 105 ] || fail "the dump lacks the pc105 outlines"
# A picture with no display (DISPLAY and WAYLAND_DISPLAY are unset above).
(unset QT_QPA_PLATFORM; "$root/usr/bin/morva-kbf" picture "$keyboards/de.kbf" "$work/de.pdf") \
  || fail "morva-kbf picture without a display"
[ "$(head -c 5 "$work/de.pdf")" = "%PDF-" ] || fail "morva-kbf picture wrote no PDF"
# Each user's keyboard directory: made on first use, a copy of every
# installed file.
own=$HOME/.local/share/morva/keyboards
for file in "$keyboards"/*; do
  cmp -s "$file" "$own/$(basename "$file")" || fail "$own has no copy of the installed $(basename "$file")"
done
# A layout that only that directory holds: found, for a keyboard of another
# folder, without --keyboard-dir only if that is the directory the tool uses.
cp "$own/pc105.kbt" "$own/users-only.kbt"
sed 's/^KeyboardLayout=.*/KeyboardLayout=users-only.kbt/' "$keyboards/us.kbf" >"$work/mine.kbf"
mine=$(cd "$work" && "$root/usr/bin/morva-kbf" dump mine.kbf) || fail "morva-kbf dump mine.kbf"
grep -qx $'layout\tusers-only.kbt' <<<"$mine" || fail "morva-kbf does not use the user's keyboard directory"
# Never filled again over the user's files.
echo '; mine' >>"$own/us.kbf"
"$root/usr/bin/morva-kbf" dump "$own/us.kbf" >/dev/null || fail "morva-kbf dump of the user's us.kbf"
tail -n 1 "$own/us.kbf" | grep -qx '; mine' || fail "the user's us.kbf was written over"

# A normal user, the installed files read-only: a keyboard of a folder of
# the user's, with its layout beside it and old strings, opens, is converted
# and saved beside it; nothing installed changes.
chmod -R a-w "$root/usr/share/morva"
user=$work/user
mkdir -p "$user/kbd"
cp "$keyboards/pc105.kbt" "$user/kbd/lay7.kbt"
{ sed 's/^KeyboardLayout=.*/KeyboardLayout=lay7.kbt/' "$keyboards/us.kbf"; printf '[strings]\nS1E=Hello\n'; } \
  >"$user/kbd/old-strings.kbf"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$work"
  chown -R 65534:65534 "$user"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
before=$(cd "$root/usr/share/morva" && find . -type f -exec sha1sum {} + | sort)
HOME=$user XDG_CONFIG_HOME=$user/.config "${as_user[@]}" "$root/usr/bin/morva-kbf" resave "$user/kbd/old-strings.kbf" \
  || fail "a normal user cannot resave ~/kbd/old-strings.kbf"
grep -q '^\[Macro_Bindings\]' "$user/kbd/old-strings.kbf" && ! grep -q '^\[strings\]' "$user/kbd/old-strings.kbf" \
  || fail "~/kbd/old-strings.kbf was not converted"
grep -q 'Hello' "$user/kbd/macros.ini" || fail "the converted macros are not beside the keyboard"
[ "$(cd "$root/usr/share/morva" && find . -type f -exec sha1sum {} + | sort)" = "$before" ] \
  || fail "an installed file changed"
echo "package $(basename "$deb") checked"
