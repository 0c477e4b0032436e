// A C locale whose decimal separator is a comma, for the tests that check
// that numbers are written with a point whatever the user's locale. Uses an
// installed German or French locale, or compiles one from the system's
// locale sources into the build folder. `active()` is false when neither is
// possible; the previous LC_NUMERIC comes back when the object goes.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

class CommaLocale {
public:
    CommaLocale() {
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = old ? old : "C";
        active_ = tryNames();
#ifdef TARQ_BUILD_DIR
        if (!active_) {
            const std::string dir = std::string(TARQ_BUILD_DIR) + "/test-locales";
            const std::string cmd = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                                    "/de_DE.UTF-8' >/dev/null 2>&1";
            // The result shows in whether the locale can then be set.
            int rc = std::system(cmd.c_str());
            (void)rc;
            ::setenv("LOCPATH", dir.c_str(), 1);
            active_ = tryNames();
        }
#endif
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

private:
    static bool tryNames() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                const std::lconv* lc = std::localeconv();
                if (lc && lc->decimal_point && lc->decimal_point[0] == ',') return true;
            }
        }
        return false;
    }
    std::string saved_;
    bool active_ = false;
};
