# Fails when a source of the core library includes Qt. Qt belongs in */ui/,
# platform/qt/, app/ and the page-rendering drivers in tools/ (tests and
# benchmarks may use it too).
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/model/* ${ROOT}/analysis/* ${ROOT}/mainwindow/* ${ROOT}/input/* ${ROOT}/design/*
     ${ROOT}/report/* ${ROOT}/slipcircle/* ${ROOT}/tiedwall/* ${ROOT}/cofferdam/* ${ROOT}/platform/*)
set(offenders "")
foreach(f ${sources})
  if(f MATCHES "/ui/" OR f MATCHES "^platform/qt/" OR NOT f MATCHES "\\.(h|hpp|cpp|cc)$")
    continue()
  endif()
  file(STRINGS ${ROOT}/${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q[A-Za-z]")
  if(hits)
    list(APPEND offenders "${f}: ${hits}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Qt is included outside */ui/ and platform/qt/:\n  ${text}")
endif()
