# cmake -DSOURCE=<data/kesto> -DTARGET=<program folder> -DARENA=<file> -DROBOT=<file> -P InstallSamples.cmake
# Copies the sample files beside the program and, when the program folder has
# no setup.txt yet, writes one naming the sample arena and robot.
if(NOT EXISTS "${SOURCE}")
  return()
endif()
file(GLOB samples RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(f IN LISTS samples)
  if(NOT IS_DIRECTORY "${SOURCE}/${f}")
    file(COPY_FILE "${SOURCE}/${f}" "${TARGET}/${f}" ONLY_IF_DIFFERENT)
  endif()
endforeach()
if(EXISTS "${TARGET}/setup.txt")
  return()
endif()
file(WRITE "${TARGET}/setup.txt" "${ARENA}\n${ROBOT}\n")
