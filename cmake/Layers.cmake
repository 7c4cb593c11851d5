# The layers' headers are reached through include roots in the build tree, one per
# target, each holding a link named after its folder (layers/quillmere_core/core ->
# src/core). A target sees the headers of exactly the layers it links, so an include of
# a higher layer fails to compile, while includes keep the form "core/util/log.h".
set(QM_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

function(_qm_link target link)
    if(IS_SYMLINK ${link})
        file(READ_SYMLINK ${link} current)
        if(current STREQUAL target)
            return()
        endif()
        file(REMOVE ${link})
    endif()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

# qm_layer(target folder [HEADERS header...]) gives target and its users the headers of
# src/<folder> as "<folder>/...". With HEADERS (relative to the folder) only those are
# given, for a target that shares its folder with another.
function(qm_layer target folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "HEADERS")
    set(root ${QM_LAYERS_DIR}/${target})
    set(source ${PROJECT_SOURCE_DIR}/src/${folder})
    if(arg_HEADERS)
        if(IS_SYMLINK ${root}/${folder})
            file(REMOVE ${root}/${folder})
        endif()
        set(links)
        foreach(header ${arg_HEADERS})
            _qm_link(${source}/${header} ${root}/${folder}/${header})
            list(APPEND links ${root}/${folder}/${header})
        endforeach()
        # A header that left the list must not stay reachable.
        file(GLOB_RECURSE present LIST_DIRECTORIES false ${root}/${folder}/*)
        list(REMOVE_ITEM present ${links})
        if(present)
            file(REMOVE ${present})
        endif()
    else()
        if(IS_DIRECTORY ${root}/${folder} AND NOT IS_SYMLINK ${root}/${folder})
            file(REMOVE_RECURSE ${root}/${folder})
        endif()
        _qm_link(${source} ${root}/${folder})
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# qm_layer_probe(name target header) adds the test layering_<name>: a translation unit
# built with target's usage requirements that includes header must fail to compile,
# because header is not found there. The test builds the probe in this build tree.
function(qm_layer_probe name target header)
    set(probe qm_layer_probe_${name})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${probe}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${source})
    target_link_libraries(${probe} PRIVATE ${target})
    add_test(NAME layering_${name}
             COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --config $<CONFIG>
                     --target ${probe})
    # Passes only on a missing header (GCC's and clang's wording), not on any failure.
    string(REPLACE "." "\\." pattern "${header}")
    set_tests_properties(layering_${name} PROPERTIES
        PASS_REGULAR_EXPRESSION "${pattern}: No such file or directory;'${pattern}' file not found"
        RESOURCE_LOCK qm_build_tree
        LABELS layering)
endfunction()

# qm_link_closure(out target) sets out to every target and library that linking target
# pulls in, directly or through the libraries it links.
function(qm_link_closure out target)
    set(seen)
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue item)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(item MATCHES "^::@" OR item IN_LIST seen)
            continue()  # "::@" marks the directory a link was added from
        endif()
        list(APPEND seen ${item})
        if(TARGET ${item})
            foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
                get_target_property(libraries ${item} ${property})
                if(libraries)
                    list(APPEND queue ${libraries})
                endif()
            endforeach()
        endif()
    endwhile()
    list(REMOVE_ITEM seen ${target})
    set(${out} ${seen} PARENT_SCOPE)
endfunction()
