# `cmake --install BUILD [--prefix DIR]`: the game as a desktop application under the prefix.
#   bin/marlowin                                the program (it finds the content below by itself)
#   share/marlowin/content/                     the content folder (without its notes)
#   share/applications/, share/metainfo/        the desktop entry and its AppStream description
#   share/icons/hicolor/NxN/apps/               the icon, 16 to 512 pixels
#   lib/systemd/user/                           the reminders' timer and service, run from bin/
# The desktop entry and the description are checked by tests/install (desktop-file-validate, appstreamcli).
include(GNUInstallDirs)
set(MARLOWIN_APP_ID example.marlowin.Marlowin)

install(TARGETS marlowin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${MARLOWIN_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/marlowin/content
        PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${MARLOWIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${MARLOWIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 192 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/web/icons/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MARLOWIN_APP_ID}.png)
endforeach()

# The units as in units/ (which run ~/.local/bin/marlowin, see the README), here running the
# installed program: written when installing, for the prefix given then.
install(CODE "
  foreach(unit marlowin-reminders.service marlowin-reminders.timer)
    file(READ \"${CMAKE_SOURCE_DIR}/units/\${unit}\" text)
    string(REPLACE \"%h/.local/bin/marlowin\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/marlowin\" text \"\${text}\")
    string(REPLACE \"Install both in ~/.config/systemd/user/ (see the README).\" \"Installed with the game.\" text \"\${text}\")
    file(WRITE \"${CMAKE_BINARY_DIR}/installed-units/\${unit}\" \"\${text}\")
    file(INSTALL \"${CMAKE_BINARY_DIR}/installed-units/\${unit}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/user\")
  endforeach()")
