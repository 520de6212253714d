# SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
# SPDX-License-Identifier: MIT

# Makes the zip and the setup (the windows_packages target), unpacks the zip as a user does,
# into a folder of their own (UNZIPPED), then makes the setup of an earlier version from the
# same folder, version 0.9.0, with a file of its own.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target windows_packages
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${UNZIPPED}")
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION "${UNZIPPED}")
file(REMOVE_RECURSE ${OLDER})
file(COPY ${BUILD}/stage/ DESTINATION ${OLDER}/stage)
file(WRITE ${OLDER}/stage/old-version-only.txt "A file that only the earlier version has.\n")
execute_process(COMMAND ${PYTHON} ${PACK} ${OLDER}/stage ${OLDER} trimvel-0.9.0-win64
                        --epoch ${EPOCH} --makensis makensis --nsi ${NSI} --icon ${ICON}
                        --version 0.9.0 --publisher "Разработчики Тримвеля"
                        --copyright "2026 Разработчики Тримвеля"
                COMMAND_ERROR_IS_FATAL ANY)
