#!/bin/sh
# Installs the built application into a temporary prefix and home with
# scripts/install-app, checks what landed where and that zorvi: addresses open
# with it, then uninstalls and checks that exactly its files are gone.
set -eu
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" PREFIX="$work/prefix"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_DIRS="$PREFIX/share:/usr/share"
mkdir -p "$HOME"
failures=0
check() {
    description=$1
    shift
    if "$@"; then
        echo "ok: $description"
    else
        echo "FAILED: $description" >&2
        failures=$((failures + 1))
    fi
}
has_line() { grep -qxF -- "$2" "$1"; }

said=$(bash "$source_dir/scripts/install-app" install "$build_dir")
echo "$said"
check "it says zorvi: addresses open with it" sh -c 'echo "$1" | grep -qF "zorvi: addresses open with zorvi.desktop"' - "$said"

root="$PREFIX/opt/zorvi"
version=$(sed -n 's/^ *"ZorviVersion": *"\([0-9.]*\)".*/\1/p' "$build_dir/Sources/DictationApp/Info.json")
bundle="$root/$version"
entry="$PREFIX/share/applications/zorvi.desktop"
check "the version folder is named after Info.json" test -n "$version" -a -d "$bundle"
check "current links the installed version" test "$(readlink "$root/current")" = "$version"
check "the executable is linked from bin through current" test "$(readlink "$PREFIX/bin/zorvi")" = "../opt/zorvi/current/zorvi"
check "bin starts the installed version" test "$(readlink -f "$PREFIX/bin/zorvi")" = "$(readlink -f "$bundle/zorvi")"
check "the application library lies beside the executable" test -s "$bundle/libzorvi-app.so"
check "the audio module lies beside the executable" test -s "$bundle/libzorvi-audio.so"
check "the installed program starts" sh -c '"$1" --version | grep -qxF "Zorvi $2"' - "$PREFIX/bin/zorvi" "$version"
check "Info.json lies beside the executable" test -s "$bundle/Info.json"
check "the sounds lie beside it" test -s "$bundle/Sounds/start.wav"
check "the JSON resources lie beside it" test -s "$bundle/context-skip.json"
check "no template is installed" test ! -e "$bundle/zorvi.desktop.in"
check "the desktop entry is valid" desktop-file-validate "$entry"
check "it starts the linked executable with the address" has_line "$entry" "Exec=$PREFIX/bin/zorvi %u"
check "it handles zorvi: addresses" has_line "$entry" "MimeType=x-scheme-handler/zorvi;"
check "it names the window class" has_line "$entry" "StartupWMClass=zorvi"
check "it offers the desktop actions" has_line "$entry" "Actions=open-zorvi;settings;"
check "KDE's compositor lets it type" has_line "$entry" "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input"
# KWin finds the entry that grants it through KDE's service cache (UTF-16 strings).
check "KDE's service cache holds it" sh -c 'strings -e b "$1"/ksycoca5_* | grep -qF "$2"' - "$HOME/.cache" "$entry"
check "the settings action is handed to the running instance" has_line "$entry" "Exec=$PREFIX/bin/zorvi --action=settings"
check "zorvi: addresses open with it" test "$(xdg-mime query default x-scheme-handler/zorvi)" = "zorvi.desktop"
check "the stand-in service is in the support folder" test -s "$XDG_DATA_HOME/Zorvi/server/server.mjs"
check "with its packages" test -d "$XDG_DATA_HOME/Zorvi/server/node_modules/ws"
for module in "$source_dir"/server/*.mjs; do
    check "with its module $(basename "$module")" cmp -s "$module" "$XDG_DATA_HOME/Zorvi/server/$(basename "$module")"
done
if [ -f "$bundle/installed-icons" ]; then
    check "the icons are in the hicolor theme" test -s "$PREFIX/share/icons/hicolor/48x48/apps/zorvi.png"
    check "the tray's symbolic icon is in the hicolor theme" \
        test -s "$PREFIX/share/icons/hicolor/symbolic/apps/zorvi-symbolic.svg"
fi

# An update archive holds the same version folder.
release="$work/release"
bash "$source_dir/scripts/make-update-release" key "$work/update-key.pem" >/dev/null
bash "$source_dir/scripts/make-update-release" pack "$work/update-key.pem" "$build_dir" \
    http://127.0.0.1/zorvi.tar.gz "$release" >/dev/null
mkdir -p "$release/unpacked"
tar -xzf "$release/zorvi-$version.tar.gz" -C "$release/unpacked"
check "an update holds the executable, the application library and the audio module" \
    test -x "$release/unpacked/zorvi" -a -s "$release/unpacked/libzorvi-app.so" -a -s "$release/unpacked/libzorvi-audio.so"
check "an unpacked update starts" sh -c '"$1" --version | grep -qxF "Zorvi $2"' - "$release/unpacked/zorvi" "$version"

# A prefix the desktop does not search: no claim that addresses open, but what to add.
said=$(XDG_DATA_DIRS=/usr/share bash "$source_dir/scripts/install-app" install "$build_dir")
check "outside the searched folders it makes no claim" sh -c '! echo "$1" | grep -qF "addresses open with"' - "$said"
check "and names the variable to add the prefix to" sh -c 'echo "$1" | grep -qF "XDG_DATA_DIRS=$2/share:"' - "$said" "$PREFIX"

# A second install replaces the first.
bash "$source_dir/scripts/install-app" install "$build_dir" >/dev/null
check "installing again keeps one entry" test -s "$entry"
check "installing the same version again keeps no previous link" test ! -e "$root/previous"

# Over two older versions: the one it replaces stays for a rollback, older ones go.
mv "$bundle" "$root/0.0.1"
cp -R "$root/0.0.1" "$root/0.0.2"
ln -sfn 0.0.2 "$root/current"
mkdir -p "$root/notes"
bash "$source_dir/scripts/install-app" install "$build_dir" >/dev/null
check "the replaced version is previous" test "$(readlink "$root/previous")" = "0.0.2" -a -d "$root/0.0.2"
check "older versions are removed" test ! -e "$root/0.0.1"
check "other folders stay" test -d "$root/notes"
check "current links the new install" test "$(readlink "$root/current")" = "$version"

# An install of the earlier layout is replaced.
mkdir -p "$PREFIX/lib/zorvi"
echo old >"$PREFIX/lib/zorvi/zorvi"
bash "$source_dir/scripts/install-app" install "$build_dir" >/dev/null
check "the earlier layout is removed" test ! -e "$PREFIX/lib/zorvi"

# The user's own data, and an autostart entry made by the application.
mkdir -p "$XDG_DATA_HOME/Zorvi/history" "$XDG_CONFIG_HOME/Zorvi" "$XDG_CONFIG_HOME/autostart"
echo kept >"$XDG_DATA_HOME/Zorvi/history/entry"
echo kept >"$XDG_DATA_HOME/Zorvi/server-token"
echo '{}' >"$XDG_CONFIG_HOME/Zorvi/defaults.json"
printf '[Desktop Entry]\nType=Application\nExec=%s/current/zorvi\n' "$root" >"$XDG_CONFIG_HOME/autostart/zorvi.desktop"
echo "x-other/type=other.desktop" >>"$XDG_CONFIG_HOME/mimeapps.list"

bash "$source_dir/scripts/install-app" uninstall

check "the versions are gone" test ! -e "$root"
check "the link is gone" test ! -e "$PREFIX/bin/zorvi" -a ! -L "$PREFIX/bin/zorvi"
check "the desktop entry is gone" test ! -e "$entry"
check "no icon is left" test -z "$(find "$PREFIX" -name 'zorvi.png' -o -name 'zorvi-symbolic.svg' 2>/dev/null)"
check "the stand-in service is gone" test ! -e "$XDG_DATA_HOME/Zorvi/server"
check "the scheme's handler is gone" sh -c "! grep -q zorvi '$XDG_CONFIG_HOME/mimeapps.list'"
check "other handlers stay" grep -q "x-other/type=other.desktop" "$XDG_CONFIG_HOME/mimeapps.list"
check "launch at login of the removed program is gone" test ! -e "$XDG_CONFIG_HOME/autostart/zorvi.desktop"
check "the history stays" test -s "$XDG_DATA_HOME/Zorvi/history/entry"
check "the server's token stays" test -s "$XDG_DATA_HOME/Zorvi/server-token"
check "the preferences stay" test -s "$XDG_CONFIG_HOME/Zorvi/defaults.json"

check "a relative PREFIX is refused" sh -c "! PREFIX=relative bash '$source_dir/scripts/install-app' install '$build_dir' 2>/dev/null"
check "a PREFIX with a space is refused" sh -c "! PREFIX='$work/with space' bash '$source_dir/scripts/install-app' install '$build_dir' 2>/dev/null"
check "nothing was made for a refused PREFIX" test ! -e "$work/with space"

[ "$failures" -eq 0 ]
