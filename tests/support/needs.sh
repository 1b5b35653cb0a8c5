# What an end-to-end script needs of the machine, sourced first. A missing
# tool skips the script (exit 77) on a developer's machine; under CI (CI set,
# and not to "false" or "0") it fails the script, so that a missing install
# step cannot leave CI green.

# Skips or fails for the missing thing named.
missing() {
  case ${CI:-} in
    "" | false | 0) echo "SKIP: $1 missing"; exit 77 ;;
    *) echo "FAIL: $1 missing, and CI=$CI needs every tool"; exit 1 ;;
  esac
}

# Each command named must be on PATH.
needs() { for tool in "$@"; do command -v "$tool" >/dev/null || missing "$tool"; done; }
