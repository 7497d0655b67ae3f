# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Lays Kestrova for Windows out in STAGE from the build in BUILD, then packs
# it as ZIP and as the installer INSTALLER (installer.nsi, with makensis).
# Signed when the environment holds a code-signing certificate and its key
# (KESTROVA_SIGNING_CERTIFICATE and KESTROVA_SIGNING_KEY, each the PEM text
# itself, as a CI system hands out its secrets), with a timestamp when
# KESTROVA_TIMESTAMP_URL names a server: every program and DLL, the
# uninstaller and the installer. Without them, nothing is signed.
set(here ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(work ${STAGE} DIRECTORY)
set(keys ${work}/signing)
file(REMOVE_RECURSE ${work})
# A pack that fails leaves no zip or installer, neither an earlier one nor one
# half made (makensis writes the installer before it fails to sign it).
file(REMOVE ${ZIP} ${INSTALLER})

# Runs a command; should it fail, the key and the packages go before the build stops.
function(run)
    execute_process(COMMAND ${ARGV} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        file(REMOVE_RECURSE ${keys})
        file(REMOVE ${ZIP} ${INSTALLER})
        message(FATAL_ERROR "${ARGV}: ${result}")
    endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE} --strip)

set(makensis_signing "")
if(NOT "$ENV{KESTROVA_SIGNING_CERTIFICATE}$ENV{KESTROVA_SIGNING_KEY}" STREQUAL "")
    if("$ENV{KESTROVA_SIGNING_CERTIFICATE}" STREQUAL "" OR "$ENV{KESTROVA_SIGNING_KEY}" STREQUAL "")
        message(FATAL_ERROR "signing needs both KESTROVA_SIGNING_CERTIFICATE and KESTROVA_SIGNING_KEY")
    endif()
    # The key in a file only its owner reads, outside the stage, removed at the end.
    file(MAKE_DIRECTORY ${keys})
    file(CHMOD ${keys} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    file(WRITE ${keys}/certificate.pem "$ENV{KESTROVA_SIGNING_CERTIFICATE}\n")
    file(WRITE ${keys}/key.pem "$ENV{KESTROVA_SIGNING_KEY}\n")
    set(sign ${here}/sign.sh ${keys}/certificate.pem ${keys}/key.pem)
    file(GLOB_RECURSE binaries ${STAGE}/*.exe ${STAGE}/*.dll)
    run(bash ${sign} ${binaries})
    # makensis runs it on the uninstaller before packing it, and on the installer.
    list(JOIN sign "\" \"" quoted)
    set(makensis_signing "-DSIGN=bash \"${quoted}\"")
endif()

# What the installer puts in place, and so what its uninstaller removes.
run(${CMAKE_COMMAND} -DSTAGE=${STAGE} -DOUTPUT=${work}/files.nsh -P ${here}/list_files.cmake)
get_filename_component(stage_name ${STAGE} NAME)
run(${CMAKE_COMMAND} -E chdir ${work} ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${stage_name})
run(${MAKENSIS} -V2 -NOCD -DVERSION=${VERSION} -DSTAGE=${STAGE} -DFILES=${work}/files.nsh
    -DICON=${ICON} -DLICENSE=${LICENSE} -DOUTFILE=${INSTALLER} ${makensis_signing} ${here}/installer.nsi)
file(REMOVE_RECURSE ${keys})
