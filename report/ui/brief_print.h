// The brief printout from the Wall Analysis tab's button: the current
// printer of the Printing tab's list (or the system's default), or, when that
// is the PDF file printer, a PDF file the user names.
#pragma once

void PrintBriefBtnClick();
