#include "model/uihooks.h"

UiHooks& Ui() {
    static UiHooks hooks;
    return hooks;
}

UiLibraryHooks& UiLibrary() {
    static UiLibraryHooks hooks;
    return hooks;
}
