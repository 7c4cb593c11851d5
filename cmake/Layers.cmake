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
