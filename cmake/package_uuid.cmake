# Run after a WebAssembly program is linked: cmake -DSCRIPT=<program .js> -DDATA=<its .data> -P
# package_uuid.cmake. Emscripten 3.1.6's file packager names the .data in the .js by a random
# UUID, which only a page that caches its .data in the browser's IndexedDB reads; here it becomes
# one made of the .data's SHA-256, so the same page always gives the same bytes, and a new .data
# still gets a new name.
file(READ "${SCRIPT}" text)
file(SHA256 "${DATA}" hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5"
    uuid "${hash}")
string(REGEX REPLACE "\"package_uuid\":( ?)\"[0-9a-f-]+\"" "\"package_uuid\":\\1\"${uuid}\""
    named "${text}")
if(named STREQUAL text AND NOT text MATCHES "\"package_uuid\": ?\"${uuid}\"")
    message(FATAL_ERROR "${SCRIPT} names no package_uuid of its .data: has Emscripten's file "
        "packager changed?")
endif()
if(NOT named STREQUAL text)
    file(WRITE "${SCRIPT}" "${named}")
endif()
