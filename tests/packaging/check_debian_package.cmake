# Builds the Debian package from the build in BUILD_DIR into OUTPUT and checks
# it: the files a user needs, the dependencies, and lintian's verdict (no
# errors; its warnings are printed).
file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND cpack --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUTPUT}"
                RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB package "${OUTPUT}/quorvel_*_amd64.deb")
if(NOT result EQUAL 0 OR NOT package)
    message(FATAL_ERROR "cpack failed:\n${log}")
endif()

execute_process(COMMAND dpkg-deb --contents "${package}" OUTPUT_VARIABLE contents)
foreach(file usr/bin/quorvel usr/bin/quorvel-highlight
             usr/share/applications/quorvel.desktop
             usr/share/icons/hicolor/scalable/apps/quorvel.svg
             usr/share/metainfo/quorvel.metainfo.xml
             usr/share/man/man1/quorvel.1.gz usr/share/man/man1/quorvel-highlight.1.gz
             usr/share/doc/quorvel/README.md usr/share/doc/quorvel/copyright
             usr/share/doc/quorvel/changelog.gz)
    string(FIND "${contents}" " ./${file}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the package lacks ${file}:\n${contents}")
    endif()
endforeach()

foreach(field Depends Recommends)
    execute_process(COMMAND dpkg-deb --field "${package}" ${field} OUTPUT_VARIABLE ${field})
endforeach()
foreach(library libqt6widgets6 libqt6printsupport6 libstdc\\+\\+6)
    if(NOT Depends MATCHES "(^|, )${library} \\(")
        message(FATAL_ERROR "Depends lacks ${library}: ${Depends}")
    endif()
endforeach()
foreach(tool avra avrdude)
    if(NOT Recommends MATCHES "(^|, )${tool}(,|$|\n)")
        message(FATAL_ERROR "Recommends lacks ${tool}: ${Recommends}")
    endif()
endforeach()

execute_process(COMMAND lintian --fail-on error "${package}"
                RESULT_VARIABLE result OUTPUT_VARIABLE findings ERROR_QUIET)
message("${findings}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian finds errors in ${package}")
endif()
file(REMOVE_RECURSE "${OUTPUT}")
