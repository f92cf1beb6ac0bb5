#!/usr/bin/env bash
# Fetches the app's three display fonts (WOFF, latin subset, weight 400) from npm
# and installs them under stable names.
#
#   scripts/fetch-fonts.sh [DEST_DIR]
#
# The npm tarballs are kept in a cache folder (ZC_FONT_CACHE, default
# ${XDG_CACHE_HOME:-~/.cache}/zorpicuentos/fonts), so only the first run needs the
# network. Without DEST_DIR the script only fills the cache. It never fails:
# when npm cannot deliver a font, the app falls back to a system font.
set -u

cache="${ZC_FONT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorpicuentos/fonts}"
dest="${1:-}"

# npm package | file inside the package | installed name
fonts=(
  "@fontsource/mclaren|package/files/mclaren-latin-400-normal.woff|McLaren-Regular.woff"
  "@fontsource/aclonica|package/files/aclonica-latin-400-normal.woff|Aclonica-Regular.woff"
  "@fontsource/bubblegum-sans|package/files/bubblegum-sans-latin-400-normal.woff|BubblegumSans-Regular.woff"
)

mkdir -p "$cache" || { echo "fetch-fonts: cannot create $cache; system fonts will be used" >&2; exit 0; }
[ -n "$dest" ] && { mkdir -p "$dest" || exit 0; }

offline=0
for entry in "${fonts[@]}"; do
  IFS='|' read -r pkg member name <<<"$entry"
  cached="$cache/$name"
  if [ ! -s "$cached" ]; then
    if [ "$offline" = 0 ] && command -v npm >/dev/null 2>&1; then
      work="$(mktemp -d "$cache/.pack.XXXXXX")"
      if (cd "$work" && timeout 120 npm pack "$pkg" --silent --fetch-retries=0 \
            --fetch-timeout=20000 >/dev/null 2>&1); then
        tgz="$(ls "$work"/*.tgz 2>/dev/null | head -n1)"
        if [ -n "$tgz" ] && tar -xzf "$tgz" -C "$work" "$member" 2>/dev/null; then
          mv -f "$work/$member" "$cached.tmp" && mv -f "$cached.tmp" "$cached"
        fi
      else
        offline=1   # one failed fetch is enough; do not wait for the others
      fi
      rm -rf "$work"
    fi
  fi
  if [ ! -s "$cached" ]; then
    echo "fetch-fonts: $pkg not available (npm offline?); a system font will stand in" >&2
    continue
  fi
  if [ -n "$dest" ] && ! cmp -s "$cached" "$dest/$name"; then
    cp -f "$cached" "$dest/$name.tmp" && mv -f "$dest/$name.tmp" "$dest/$name"
  fi
done

# Missing fonts are not an error: the font table logs its fallback at run time.
exit 0
