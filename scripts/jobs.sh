# Sourced by the build and test scripts: TRELMO_JOBS, the number of compile
# jobs (default: every processor), and configure_once, which configures a
# build folder only when it has never been configured: ninja configures again
# by itself when a CMakeLists.txt or a globbed folder changed.
TRELMO_JOBS=${TRELMO_JOBS:-$(nproc)}
case "$TRELMO_JOBS" in
  '' | *[!0-9]* | 0) echo "TRELMO_JOBS must be a positive number, not '$TRELMO_JOBS'" >&2; exit 2 ;;
esac

# configure_once FOLDER [cmake options...]
configure_once() {
  local folder=$1
  shift
  [ -f "$folder/build.ninja" ] || cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
}
