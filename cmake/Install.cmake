include(GNUInstallDirs)

# The game and its tool go to bin/ in a plain install and to games/ in the Debian package,
# where Debian keeps games' programs; from either they find their content at
# ../share/quillmere. CPack installs only the "game" and "server" components.
function(qm_install_game_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game-bin)
    install(TARGETS ${target} RUNTIME DESTINATION games COMPONENT game EXCLUDE_FROM_ALL)
endfunction()
