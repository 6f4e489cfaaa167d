# pitcharcade-lobby (lobby/): the match-code lobby of internet play, a service of its own that
# shares only the words of its protocol with the game. Its relay credentials are HMAC-SHA1s
# from OpenSSL's libcrypto.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
add_library(pa_lobby STATIC ${CMAKE_SOURCE_DIR}/lobby/LobbyRooms.cpp ${CMAKE_SOURCE_DIR}/lobby/TurnCredentials.cpp
                            ${CMAKE_SOURCE_DIR}/lobby/LobbyConfig.cpp ${CMAKE_SOURCE_DIR}/src/platform/net/LobbyProtocol.cpp)
target_include_directories(pa_lobby PUBLIC ${CMAKE_SOURCE_DIR}/lobby ${CMAKE_SOURCE_DIR}/src)
target_compile_options(pa_lobby PRIVATE ${PA_WARNINGS})
target_link_libraries(pa_lobby PUBLIC OpenSSL::Crypto)
add_executable(pitcharcade-lobby ${CMAKE_SOURCE_DIR}/lobby/main.cpp)
target_compile_options(pitcharcade-lobby PRIVATE ${PA_WARNINGS})
target_link_libraries(pitcharcade-lobby PRIVATE pa_lobby)

# In the package: the service in sbin with its systemd unit, its default settings (a conffile)
# and its manual page. The unit is not enabled by the package: a player's machine runs no lobby.
install(TARGETS pitcharcade-lobby RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lobby/pitcharcade-lobby.service DESTINATION lib/systemd/system)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lobby/pitcharcade-lobby.conf DESTINATION /etc)
set(pa_lobby_man ${CMAKE_BINARY_DIR}/packaging/pitcharcade-lobby.8.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
execute_process(COMMAND sh -c "gzip -9nc '${CMAKE_SOURCE_DIR}/packaging/lobby/pitcharcade-lobby.8' > '${pa_lobby_man}'"
                COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/lobby/pitcharcade-lobby.8)
install(FILES ${pa_lobby_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
configure_file(${CMAKE_SOURCE_DIR}/packaging/lobby/conffiles ${CMAKE_BINARY_DIR}/packaging/conffiles COPYONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/conffiles)
# The relay the lobby's credentials are for runs on the lobby's machine, not a player's.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS coturn)
