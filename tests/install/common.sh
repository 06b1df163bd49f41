# Shared by the install tests: failing with a message, and a private home so
# that no test reads or writes the user's settings, state or data.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# private_home DIR: HOME and the XDG folders under DIR, no settings override.
private_home() {
  export HOME=$1/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_STATE_HOME=$HOME/.local/state XDG_DATA_HOME=$HOME/.local/share
  export XDG_CACHE_HOME=$HOME/.cache XDG_RUNTIME_DIR=$1/runtime
  unset ZORVIL_SETTINGS
  mkdir -p "$HOME" "$XDG_CONFIG_HOME"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# The files an installed editor consists of, relative to the prefix.
installed_files=(
  bin/zorvil
  bin/zorvil-tool
  share/applications/org.vesk.Zorvil.desktop
  share/mime/packages/org.vesk.Zorvil.xml
  share/metainfo/org.vesk.Zorvil.metainfo.xml
  share/icons/hicolor/scalable/apps/org.vesk.Zorvil.svg
  share/icons/hicolor/48x48/apps/org.vesk.Zorvil.png
  share/icons/hicolor/256x256/apps/org.vesk.Zorvil.png
  share/man/man1/zorvil.1.gz
  share/man/man1/zorvil-tool.1.gz
  share/bash-completion/completions/zorvil-tool
  share/zorvil/markers/HEX.frm
  share/doc/zorvil/copyright
  share/doc/zorvil/changelog.gz
)
