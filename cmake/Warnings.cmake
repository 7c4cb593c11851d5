# Warnings are errors for the project's own targets.
function(qm_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
                                             -Wdouble-promotion -Werror)
    # g++ 12 reports overlapping or overflowing copies inside its own std::string and
    # std::vector when they are inlined with optimisation (GCC bugs 105329, 105651, 107852);
    # the warnings are wrong there.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
    endif()
endfunction()
