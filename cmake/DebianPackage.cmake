# The Debian package (cpack -G DEB in the build folder) as Debian's own checker, lintian, wants
# it: a maintainer with a mail address, a long description, a changelog and a
# machine-readable copyright file in the package's doc folder, a manual page made from --help,
# software-centre metadata (AppStream), a stripped game in /usr/games. The version is the
# project's, so the package, the changelog, the metadata and --version say the same.

# Who answers for the package; the software centre's id is the project's domain reversed. The
# game has no domain of its own yet: example.org, a name reserved for examples, stands in, so no
# mail reaches anyone; a real domain changes these two lines.
set(PA_PACKAGE_CONTACT "Pitch Arcade developers <developers@pitcharcade.example.org>")
set(PA_APP_ID org.example.pitcharcade)
# Where the game lives on the web, and where the repository's docs/ folder is served, so that
# a software centre can fetch the screenshots (packaging/screenshots.txt names them): the
# project's owner sets both (README, "Installing"). Until then the package and its metadata
# name no homepage and no screenshots rather than addresses that answer nothing.
set(PA_HOMEPAGE "" CACHE STRING "the game's homepage (https://...); empty: none named")
set(PA_SCREENSHOTS_URL "" CACHE STRING "the address under which the repository's docs/ is served; empty: no screenshots")
set(PA_SUMMARY "Arcade football for one person against the computer or two on one keyboard")

set(pa_pkg ${CMAKE_SOURCE_DIR}/packaging)
set(pa_out ${CMAKE_BINARY_DIR}/packaging)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pa_pkg}/changelog ${pa_pkg}/description.txt
                                                                ${pa_pkg}/metainfo.xml.in ${pa_pkg}/screenshots.txt)

# The changelog's newest entry is this version: a version raised without an entry stops here.
file(STRINGS ${pa_pkg}/changelog pa_top LIMIT_COUNT 1)
if(NOT pa_top MATCHES "^pitch-arcade \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with an entry 'pitch-arcade (VERSION) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}: "
                      "add an entry for ${PROJECT_VERSION}")
endif()
# Its date is the release's date in the metadata.
file(STRINGS ${pa_pkg}/changelog pa_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT pa_trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in the newest entry's ' -- ' line")
endif()
set(pa_year ${CMAKE_MATCH_3})
set(pa_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND pa_months ${CMAKE_MATCH_2} pa_month)
math(EXPR pa_month "${pa_month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${pa_month}" pa_len)
if(pa_len EQUAL 1)
  set(pa_month 0${pa_month})
endif()
set(pa_day ${CMAKE_MATCH_1})
string(LENGTH "${pa_day}" pa_len)
if(pa_len EQUAL 1)
  set(pa_day 0${pa_day})
endif()
set(PA_RELEASE_DATE ${pa_year}-${pa_month}-${pa_day})
# And the time of that entry, for packages built outside a git checkout (CPackProject.cmake.in).
string(REGEX REPLACE "^ -- .*>  " "" pa_stamp "${pa_trailer}")
execute_process(COMMAND date -u -d "${pa_stamp}" +%s OUTPUT_VARIABLE PA_CHANGELOG_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
# The manual page heads itself with that date, and names the documents where the package puts them.
set(PA_DOC_DIR /usr/share/doc/pitch-arcade)
target_compile_definitions(pa_platform PRIVATE PA_RELEASE_DATE="${PA_RELEASE_DATE}" PUBLIC PA_DOC_DIR="${PA_DOC_DIR}")

file(MAKE_DIRECTORY ${pa_out})
configure_file(${pa_pkg}/changelog ${pa_out}/changelog COPYONLY)
execute_process(COMMAND gzip -9nf ${pa_out}/changelog COMMAND_ERROR_IS_FATAL ANY)

# One description for the package and the software centre: paragraphs wrapped for the
# package's control file, joined into <p> elements for the metadata.
file(READ ${pa_pkg}/description.txt PA_DESCRIPTION)
string(STRIP "${PA_DESCRIPTION}" PA_DESCRIPTION)
string(REPLACE "&" "&amp;" pa_xml "${PA_DESCRIPTION}")
string(REPLACE "<" "&lt;" pa_xml "${pa_xml}")
string(REPLACE "\n\n" "</p>\n    <p>" pa_xml "${pa_xml}")
string(REGEX REPLACE "([^>])\n" "\\1 " pa_xml "${pa_xml}")
set(PA_DESCRIPTION_XML "    <p>${pa_xml}</p>")
set(PA_HOMEPAGE_XML "")
if(PA_HOMEPAGE)
  set(PA_HOMEPAGE_XML "  <url type=\"homepage\">${PA_HOMEPAGE}</url>\n")
endif()
set(PA_SCREENSHOTS_XML "")
if(PA_SCREENSHOTS_URL)
  string(REGEX REPLACE "/+$" "" pa_base "${PA_SCREENSHOTS_URL}")
  string(APPEND pa_base /)
  file(STRINGS ${pa_pkg}/screenshots.txt pa_shots REGEX "^docs/")
  set(pa_type " type=\"default\"")
  foreach(shot IN LISTS pa_shots)
    string(REGEX MATCH "^docs/([^ ]+) (.+)$" pa_ok "${shot}")
    string(APPEND PA_SCREENSHOTS_XML "    <screenshot${pa_type}>\n      <caption>${CMAKE_MATCH_2}</caption>\n"
                                     "      <image>${pa_base}${CMAKE_MATCH_1}</image>\n    </screenshot>\n")
    set(pa_type "")
  endforeach()
  set(PA_SCREENSHOTS_XML "  <screenshots>\n${PA_SCREENSHOTS_XML}  </screenshots>\n")
endif()
configure_file(${pa_pkg}/metainfo.xml.in ${pa_out}/${PA_APP_ID}.metainfo.xml @ONLY)

# The manual page is the executable's own --manual-page, written whenever the game is linked.
add_custom_command(TARGET pitcharcade POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pitcharcade> -DOUT=${pa_out}/pitcharcade.6.gz
          -P ${CMAKE_SOURCE_DIR}/cmake/ManualPage.cmake
  BYPRODUCTS ${pa_out}/pitcharcade.6.gz
  VERBATIM)

set(pa_doc ${CMAKE_INSTALL_DATADIR}/doc/pitch-arcade)
install(FILES ${pa_out}/pitcharcade.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${pa_pkg}/copyright ${pa_out}/changelog.gz DESTINATION ${pa_doc})
# The documents the manual page names, gzipped as Debian's policy asks of documents (-9n: the
# same bytes every build).
set(pa_docs ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/controls.md ${CMAKE_SOURCE_DIR}/docs/events.md
            ${CMAKE_SOURCE_DIR}/docs/replays.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pa_docs})
foreach(doc IN LISTS pa_docs)
  get_filename_component(name ${doc} NAME)
  configure_file(${doc} ${pa_out}/doc/${name} COPYONLY)
  execute_process(COMMAND gzip -9nf ${pa_out}/doc/${name} COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${pa_out}/doc/${name}.gz DESTINATION ${pa_doc})
endforeach()
install(FILES ${pa_out}/${PA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME pitch-arcade)
set(CPACK_PACKAGE_VENDOR "Pitch Arcade")
set(CPACK_PACKAGE_CONTACT ${PA_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PA_SUMMARY})
set(CPACK_PACKAGE_DESCRIPTION ${PA_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
if(PA_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PA_HOMEPAGE})
endif()
set(CPACK_STRIP_FILES ON)
# The libraries it links come from dpkg-shlibdeps. SDL opens OpenGL (GLX or EGL) at run time,
# so the linker cannot see those, nor the font that is found at run time. Debian's libgl1 and
# libegl1 bring Mesa's driver with them; it is named once more, as a recommendation, because it
# is the driver the game is tested on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_GENERATOR DEB)
# The same package from the same build: file times from the last commit (cmake/CPackProject.cmake.in).
configure_file(${CMAKE_SOURCE_DIR}/cmake/CPackProject.cmake.in ${CMAKE_BINARY_DIR}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProject.cmake)
include(CPack)
