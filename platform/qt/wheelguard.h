// The mouse wheel and the choice controls. A page that scrolls holds lists
// and number spinners; a wheel turned over one that the user has not clicked
// into scrolls the page on and changes nothing, so that scrolling past a
// list never picks another item in it. Once the control has the keyboard
// focus (a click or Tab into it) the wheel steps its value as usual.
#pragma once

class QObject;

// Guards every list and spinner of the application, those made later
// included; the guard lives as long as `owner`.
void GuardWheelOnChoices(QObject* owner);
