# shellcheck shell=bash
# Sourced by the scripts that need Debian packages.

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# Whether NAME or NAME:ARCHITECTURE is installed.
is_installed() {
    local architecture=${1#*:}
    [[ $1 == *:* ]] || architecture=$(dpkg --print-architecture)
    [[ $(dpkg-query -W -f='<${db:Status-Status} ${Architecture}>' "${1%:*}" 2>/dev/null) =~ \
        "<installed "(all|$architecture)">" ]]
}

# Installs those of the named packages that are missing. Asks for no rights when none is.
install_packages() {
    local package missing=()
    for package in "$@"; do
        is_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0

    echo "Installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Installs what building the library takes, and the named packages besides.
install_build_packages() {
    install_packages g++ cmake ninja-build libsqlite3-dev libxml2-dev uuid-dev "$@"
}
