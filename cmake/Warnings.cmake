# Warnings are errors for the project's own targets.
function(qm_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Werror)
    # g++ 12 reports overlapping copies inside its own std::string when "literal" + string is
    # inlined with optimisation (GCC bugs 105329 and 105651); the warning is wrong there.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
endfunction()
