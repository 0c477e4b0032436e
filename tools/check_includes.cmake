# Fails when a source includes a folder it may not. Includes point one way:
#   platform <- model <- analysis <- the subsystems <- their ui/ <- mainwindow/ui
# A subsystem (mainwindow, input, design, report, slipcircle, tiedwall,
# cofferdam) includes model/, analysis/, platform/ and its own folder, and of
# report/ only the output devices, the page layout, the section table and the
# drawings' tags and key;
# never another subsystem. The wall design page makes report/ the one reader
# of design/. A subsystem's ui/ adds its own ui/ and platform/qt/; only
# mainwindow/ui, which builds the window out of every tab, includes other
# subsystems.
#
#   cmake -DROOT=<source folder> -P check_includes.cmake
#
# Every forbidden include is listed as "file: includes target", and the run
# fails.
cmake_minimum_required(VERSION 3.22)

if(NOT ROOT)
  message(FATAL_ERROR "check_includes: ROOT is not set")
endif()

set(SUBSYSTEMS mainwindow input design report slipcircle tiedwall cofferdam)
# What a feature may use of report/.
set(REPORT_INTERFACES
    report/outputdevice.h report/report.h report/reportrun.h report/reportsections.h
    report/drawingscale.h report/devicecanvas.h report/dxf.h report/labelkey.h)

# The folder a path belongs to: its first name, with "/ui" or "/qt" (and
# platform's "/testing") when that is the second.
function(folder_of path out)
  string(REGEX MATCH "^[^/]+" top "${path}")
  set(f "${top}")
  if(path MATCHES "^[^/]+/ui/")
    set(f "${top}/ui")
  elseif(path MATCHES "^platform/(qt|testing)/")
    string(REGEX REPLACE "^platform/([^/]+)/.*" "platform/\\1" f "${path}")
  endif()
  set(${out} "${f}" PARENT_SCOPE)
endfunction()

# Whether a file in folder `from` may include `target` (a path from ROOT).
function(may_include from target out)
  folder_of("${target}" to)
  string(REGEX MATCH "^[^/]+" base "${from}")
  set(ok FALSE)
  if(to STREQUAL from)
    set(ok TRUE)
  elseif(from MATCHES "^platform/")
    # The backends build on the core's platform calls only.
    if(to STREQUAL "platform")
      set(ok TRUE)
    endif()
  elseif(from STREQUAL "platform")
    set(ok FALSE)
  elseif(from STREQUAL "model")
    if(to STREQUAL "platform")
      set(ok TRUE)
    endif()
  elseif(base STREQUAL "analysis")
    if(to MATCHES "^(model|platform)$" OR to STREQUAL "analysis")
      set(ok TRUE)
    elseif(from STREQUAL "analysis/ui" AND to STREQUAL "platform/qt")
      set(ok TRUE)
    endif()
  elseif(from STREQUAL "mainwindow/ui")
    # The window is built from every tab.
    if(NOT to MATCHES "^(app|tools|tests|bench)")
      set(ok TRUE)
    endif()
  elseif(base IN_LIST SUBSYSTEMS)
    if(to MATCHES "^(model|analysis|platform)$" OR to STREQUAL base)
      set(ok TRUE)
    elseif(from MATCHES "/ui$" AND to STREQUAL "platform/qt")
      set(ok TRUE)
    elseif(target IN_LIST REPORT_INTERFACES)
      set(ok TRUE)
    elseif(base STREQUAL "report" AND to STREQUAL "design")
      set(ok TRUE)
    endif()
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

set(globs "")
foreach(d model analysis platform ${SUBSYSTEMS})
  list(APPEND globs ${ROOT}/${d}/*.h ${ROOT}/${d}/*.cpp)
endforeach()
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${globs})
list(SORT sources)

set(offenders "")
foreach(f ${sources})
  folder_of("${f}" from)
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    # A name without a folder is a header beside the file.
    if(NOT target MATCHES "/")
      continue()
    endif()
    may_include("${from}" "${target}" ok)
    if(NOT ok)
      list(APPEND offenders "${f}: includes ${target}")
    endif()
  endforeach()
endforeach()

if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Includes that cross the folders' one-way order:\n  ${text}")
endif()
message(STATUS "Includes point one way")
