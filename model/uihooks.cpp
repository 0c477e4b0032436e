#include "model/uihooks.h"

UiHooks& Ui() {
    static UiHooks hooks;
    return hooks;
}
