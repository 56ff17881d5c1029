# Sets `out` to every source file below the given folders of the current directory.
function(ledgerbridge_sources out)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Lets `target`, and whatever links it, include "<layer>/...". Each layer has an include root of its own,
# so an include that runs against the layering does not compile.
function(ledgerbridge_layer target layer)
    set(root "${PROJECT_BINARY_DIR}/include/${layer}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${layer}" "${root}/${layer}" SYMBOLIC)
    target_include_directories(${target} PUBLIC "${root}")
endfunction()
