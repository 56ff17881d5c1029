# Shared by the project's scripts: installing packages and building. Whatever it prints goes to stderr.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages GROUP: installs what is missing of that group of packages.txt.
install_packages() {
    local package missing=()
    for package in $(awk -v group="[$1]" '/^\[/ { on = $0 == group; next } on && !/^#/' "$root/packages.txt"); do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q)
    [ "$(id -u)" -eq 0 ] || apt=(sudo "${apt[@]}")
    echo "Installing ${missing[*]}" >&2
    "${apt[@]}" update >&2
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >&2
}

# configure FOLDER [CMAKE_OPTION...]: makes a build folder. In CI, warnings are errors.
configure() {
    local folder=$root/$1
    shift
    if [ -n "${CI:-}" ]; then
        cmake -S "$root" -B "$folder" -G Ninja --log-level=WARNING -DLEDGERBRIDGE_WERROR=ON "$@" >&2
    elif [ ! -f "$folder/build.ninja" ]; then
        cmake -S "$root" -B "$folder" -G Ninja --log-level=WARNING "$@" >&2
    fi
}

# build_release TARGET...: everything from a bare machine to those targets in build/.
build_release() {
    install_packages build
    configure build -DCMAKE_BUILD_TYPE=Release
    # Says nothing when everything is up to date: the check for new sources runs every time, and is no news.
    cmake --build "$root/build" --target "$@" 2>&1 |
        { grep --line-buffered -v -e '] Re-checking globbed directories\.\.\.$' -e '^ninja: no work to do\.$' || true; } >&2
}
