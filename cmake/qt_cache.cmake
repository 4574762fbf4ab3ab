# What the toolchain files need of tools/build_qt.sh's cache: its folder, and the newest of the
# things it built there.

# gemwright_cache_folder(<variable>): the script's cache, as the script itself finds it.
function(gemwright_cache_folder variable)
    if(DEFINED ENV{GEMWRIGHT_CACHE})
        set(${variable} "$ENV{GEMWRIGHT_CACHE}" PARENT_SCOPE)
    elseif(DEFINED ENV{XDG_CACHE_HOME})
        set(${variable} "$ENV{XDG_CACHE_HOME}/gemwright" PARENT_SCOPE)
    else()
        set(${variable} "$ENV{HOME}/.cache/gemwright" PARENT_SCOPE)
    endif()
endfunction()

# gemwright_newest_folder(<variable> <pattern>): the absolute folder of the file matching the
# pattern (a marker the script writes when a build is complete) with the highest version in its
# path, or empty when none matches.
function(gemwright_newest_folder variable pattern)
    file(GLOB markers "${pattern}")
    set(folder "")
    if(markers)
        list(SORT markers COMPARE NATURAL ORDER DESCENDING)
        list(GET markers 0 marker)
        get_filename_component(folder "${marker}" DIRECTORY)
        get_filename_component(folder "${folder}" ABSOLUTE)
    endif()
    set(${variable} "${folder}" PARENT_SCOPE)
endfunction()
