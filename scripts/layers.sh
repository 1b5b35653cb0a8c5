#!/usr/bin/env bash
# Fails when an include runs up a layer, listing each offending line.
#
#   src/app.*, src/main.cpp    the command line; the only program code that sees platform/terminal
#   src/mainloop.*             start-up, main menu, dispatch
#   src/edit files fit hpgl plot   the subsystems: never the main loop or the command line
#   src/frame/                 the menu toolkit: only itself and src/workspace.h of the program
#   src/undo.*                 only src/workspace.h of the program, only platform/base below
#   src/workspace.*            nothing of the program
#   platform/terminal -> console -> graphics -> base, never the program
#
# Includes are written from the root ("src/...", "platform/..."); one written
# relative to its own folder is judged by the file it names.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 2

# The reason the file may not include the header, or nothing when it may.
verdict() {
  local file=$1 inc=$2
  case $inc in src/* | platform/*) ;; *) return ;; esac
  case $file in
    platform/*)
      case $inc in src/*) echo "the platform includes nothing of the program"; return ;; esac ;;
  esac
  case $file in
    platform/base/*)
      case $inc in platform/graphics/* | platform/console/* | platform/terminal/*)
        echo "base lies below graphics, console and terminal" ;;
      esac ;;
    platform/graphics/*)
      case $inc in platform/console/* | platform/terminal/*) echo "graphics lies below console and terminal" ;; esac ;;
    platform/console/*)
      case $inc in platform/terminal/*) echo "console lies below terminal" ;; esac ;;
    src/workspace.h | src/workspace.cpp)
      case $inc in src/workspace.h) ;; src/*) echo "the workspace includes nothing of the program" ;; esac ;;
    src/undo.h | src/undo.cpp)
      case $inc in
        src/workspace.h | src/undo.h | platform/base/*) ;;
        *) echo "undo includes only the workspace and platform/base" ;;
      esac ;;
    src/frame/*)
      case $inc in src/frame/* | src/workspace.h) ;; src/*) echo "the frame includes only itself and the workspace" ;; esac ;;
    src/edit/* | src/files/* | src/fit/* | src/hpgl/* | src/plot/*)
      case $inc in src/mainloop.h | src/app.h) echo "a subsystem lies below the main loop and the command line" ;; esac ;;
  esac
  case $file in
    src/app.* | src/main.cpp) ;;
    src/*) case $inc in platform/terminal/*) echo "only src/app.* and src/main.cpp reach the terminal" ;; esac ;;
  esac
}

status=0
while IFS=: read -r file line text; do
  inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
  [ -e "$(dirname "$file")/$inc" ] && [ ! -e "$inc" ] && inc=$(realpath --relative-to=. "$(dirname "$file")/$inc")
  why=$(verdict "$file" "$inc")
  if [ -n "$why" ]; then
    echo "$file:$line: includes $inc: $why"
    status=1
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src platform)
[ $status = 0 ] && echo "layers: every include points down"
exit $status
