# Runs the include order check on a small tree written here, with one
# include of each kind the check must refuse beside includes it must allow,
# and fails unless it refuses exactly those.
#
#   cmake -DCHECK=<tools/check_includes.cmake> -DWORK=<empty folder> -P check_includes_test.cmake
cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE ${WORK})

# file: the includes it holds.
set(tree
    "report/report.cpp:report/report.h design/design.h slipcircle/slippages.h report/wallpages.h"
    "report/ui/printing_tab.cpp:design/design.h report/printingtab_rules.h platform/qt/flexgrid.h"
    "slipcircle/slippages.h:model/vbtypes.h"
    "slipcircle/slippages.cpp:slipcircle/slippages.h report/outputdevice.h report/reportsections.h analysis/analysis.h report/wallpages.h tiedwall/tiedwall.h"
    "analysis/stiffness.cpp:analysis/forces.h model/records.h cofferdam/cofferdam_plan.h"
    "model/records.cpp:model/records.h platform/platform.h analysis/analysis.h"
    "cofferdam/ui/cofferdam_tab.cpp:cofferdam/ui/cofferdam_tab.h cofferdam/frame_views.h platform/qt/tabhost.h report/drawingscale.h mainwindow/tabcontroller.h input/geometryinput.h"
    "mainwindow/ui/tabmodules.cpp:mainwindow/ui/tabmodules.h cofferdam/ui/cofferdam_tab.h input/ui/geometry_tab.h report/ui/printing_tab.h"
    "platform/canvas.cpp:platform/canvas.h model/records.h"
    "platform/qt/twips.cpp:platform/qt/twips.h platform/platform.h"
    "tiedwall/tiedviews.cpp:tiedwall/tiedviews.h tiedwall/ui/tied_tab.h"
    "input/stagegrid.cpp:input/stagegrid.h model/numbers.h analysis/stages.h design/design.h")
foreach(entry ${tree})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 includes)
  string(REPLACE " " ";" includes "${includes}")
  set(text "")
  foreach(i ${includes})
    string(APPEND text "#include \"${i}\"\n")
  endforeach()
  # A system header and a header beside the file are never refused.
  string(APPEND text "#include <vector>\n#include \"local.h\"\n")
  file(WRITE ${WORK}/${file} "${text}")
endforeach()

set(refused
    "report/report.cpp: includes slipcircle/slippages.h"
    "slipcircle/slippages.cpp: includes report/wallpages.h"
    "slipcircle/slippages.cpp: includes tiedwall/tiedwall.h"
    "analysis/stiffness.cpp: includes cofferdam/cofferdam_plan.h"
    "model/records.cpp: includes analysis/analysis.h"
    "cofferdam/ui/cofferdam_tab.cpp: includes mainwindow/tabcontroller.h"
    "cofferdam/ui/cofferdam_tab.cpp: includes input/geometryinput.h"
    "platform/canvas.cpp: includes model/records.h"
    "tiedwall/tiedviews.cpp: includes tiedwall/ui/tied_tab.h"
    "input/stagegrid.cpp: includes design/design.h")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with forbidden includes:\n${all}")
endif()
string(REGEX MATCHALL "[a-z/_]+\\.(cpp|h): includes [a-z/_]+\\.h" found "${all}")
list(SORT found)
list(SORT refused)
if(NOT found STREQUAL refused)
  list(JOIN found "\n  " f)
  list(JOIN refused "\n  " r)
  message(FATAL_ERROR "the check refused\n  ${f}\nwhere it should refuse\n  ${r}")
endif()
message(STATUS "The check refuses exactly the forbidden includes")
