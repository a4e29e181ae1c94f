#!/usr/bin/env bash
# Installs everything needed to build, run and test gauss on Debian 12.
# Idempotent: packages already present are skipped by apt, the locale is generated once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang
  locales
  xvfb xdotool x11-utils x11-apps imagemagick openbox xclip desktop-file-utils
  dbus-bin at-spi2-core python3-pyatspi
  fonts-urw-base35 fonts-dejavu-core
  qt6-translations-l10n
  libflint-dev python3 python3-sympy
  liblapacke-dev
  dpkg-dev file man-db
  texlive-latex-base texlive-lang-cyrillic
  texlive-latex-recommended cm-super-minimal poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# libFuzzer and the sanitizer runtimes come in the runtime package of the
# installed clang's own version, whatever that version is.
clang_runtime="libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
if ! dpkg-query -W -f='${Status}' "$clang_runtime" 2>/dev/null | grep -q "install ok installed"; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get install -y -qq --no-install-recommends "$clang_runtime"
fi

# The tests read the decimal separator from a real Russian locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf8$'; then
  $SUDO sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
