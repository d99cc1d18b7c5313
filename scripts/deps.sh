# Installs the Debian packages the build and the tests need, only those absent.
# Sourced by run.sh and test.sh.
PROTAMSU_PACKAGES="build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libfreetype-dev libfontconfig-dev libcups2-dev libpng-dev libcairo2-dev
  locales fonts-dejavu-core fonts-arphic-uming python3 python3-ezdxf hp2xx poppler-utils desktop-file-utils xvfb xauth imagemagick
  clang libclang-rt-14-dev
  libnest2d-dev libpolyclipping-dev libnlopt-cxx-dev libboost-dev"
# qt6-translations-l10n: Qt's own words (the file dialogs') in Chinese.
# libpolyclipping (Clipper) for Vudo's piece placement; the other three of
# the last four only for bench_auto_lay, which lays libnest2d beside the
# automatic lay.

protamsu_missing=()
for p in $PROTAMSU_PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || protamsu_missing+=("$p")
done
if [ ${#protamsu_missing[@]} -gt 0 ]; then
  echo "Installing: ${protamsu_missing[*]}"
  protamsu_sudo=""
  [ "$(id -u)" -ne 0 ] && protamsu_sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if ! $protamsu_sudo apt-get install -y -q --no-install-recommends "${protamsu_missing[@]}" </dev/null; then
    $protamsu_sudo apt-get update -q </dev/null
    $protamsu_sudo apt-get install -y -q --no-install-recommends "${protamsu_missing[@]}" </dev/null
  fi
fi
