# SPDX-License-Identifier: GPL-3.0-or-later
# Turns one scdoc source into a manual page: cmake -DSCDOC=... -DINPUT=... -DOUTPUT=... -P
# scdoc.cmake. The page is written beside its final name and renamed once scdoc has
# succeeded, so that a failed run leaves no half-written page for the next build to take.
execute_process(COMMAND ${SCDOC}
    INPUT_FILE ${INPUT}
    OUTPUT_FILE ${OUTPUT}.part
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT}.part)
    message(FATAL_ERROR "scdoc failed on ${INPUT}: ${result}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
