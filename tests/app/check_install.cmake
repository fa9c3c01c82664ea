# Installs the build into a fresh folder and checks what lands there.
# Called with -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(installed bin/quorvel bin/quorvel-highlight share/applications/quorvel.desktop
                  share/icons/hicolor/scalable/apps/quorvel.svg
                  share/metainfo/quorvel.metainfo.xml share/man/man1/quorvel.1.gz
                  share/man/man1/quorvel-highlight.1.gz share/doc/quorvel/README.md)
    if(NOT EXISTS "${PREFIX}/${installed}")
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/quorvel.desktop" entry)
foreach(line "[Desktop Entry]" "Exec=quorvel %f" "Icon=quorvel" "MimeType=text/x-asm;")
    list(FIND entry "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks: ${line}")
    endif()
endforeach()

execute_process(COMMAND "${PREFIX}/bin/quorvel" --version RESULT_VARIABLE result
                OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^Quorvel [0-9]+\\.[0-9]+")
    message(FATAL_ERROR "the installed program does not run: ${result} ${version}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
