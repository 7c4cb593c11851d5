#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the build and the tests need and this
# machine lacks. Installs nothing when everything is present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git python3
    nlohmann-json3-dev libfmt-dev libspdlog-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format clang-tidy
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    fonts-noto-cjk fonts-noto-color-emoji fonts-symbola
    libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev libpq-dev libsodium-dev
    # the cloud-save server's tests start a throwaway cluster of their own
    postgresql
    # the Debian packages: CPack names the libraries through dpkg-shlibdeps and file
    file lintian
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
