// Fuzz target of the settings file reader: any text either reads (and then
// writes and reads again to the same text) or is refused; nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetSettingsDefaults();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!ParseSettingsText(text)) return 0;
    const std::string once = SettingsFileText();
    if (!ParseSettingsText(once)) std::abort();
    if (SettingsFileText() != once) std::abort();
    (void)SettingsTextToInteger(text);
    return 0;
}
