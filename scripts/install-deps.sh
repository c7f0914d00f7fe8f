#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing. Optional
# packages only enable tests that are skipped without them: failing to install one is no error.
set -euo pipefail
packages=(cmake g++ make libsdl2-dev libspng-dev zlib1g-dev libgtest-dev pkg-config)
optional=()
if [ "${1:-}" = "--tests" ]; then
  packages+=(xvfb xauth xdotool clang libclang-rt-14-dev groff-base dpkg-dev clang-format git python3)
  optional+=(lintian)
fi
missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing_packages < <(missing "${packages[@]}")
mapfile -t missing_optional < <(missing "${optional[@]}")
[ ${#missing_packages[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
$sudo_cmd apt-get update -qq
if [ ${#missing_packages[@]} -gt 0 ]; then
  echo "installing: ${missing_packages[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing_packages[@]}" >/dev/null
fi
for p in "${missing_optional[@]}"; do
  echo "installing: $p"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "$p" >/dev/null ||
    echo "could not install $p: the tests that need it will be skipped"
done
