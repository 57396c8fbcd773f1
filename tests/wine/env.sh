# Sourced by the test scripts: the environment every Wine run of the tests gets.
#   wine_env PREFIX [32]   the 64-bit Wine, or with 32 the 32-bit one
wine_env() {
    export WINEPREFIX=$1 WINEDEBUG=-all
    if [ "${2:-64}" = 32 ]; then
        export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine WINESERVER=/usr/lib/wine/wineserver32
    else
        export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
    fi
    # No Mono or Gecko install prompts, no menu entries written to the host.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}
