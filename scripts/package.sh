#!/usr/bin/env bash
# Builds the Debian package in Release mode, with Debian's hardening flags, from a build
# directory of its own: build-package/vantrel_<version>_<architecture>.deb.
#   bash scripts/package.sh
#   sudo apt install ./build-package/vantrel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
vantrel_install_deps

# The flags dpkg-buildpackage would give a Debian package: stack protector, fortified
# functions, format checks and a read-only relocation table.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
vantrel_build build-package -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags"
rm -f build-package/vantrel_*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/vantrel_*.deb)
echo "Package: $deb"
echo "Install it with: sudo apt install ./$deb"
