// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature: the calculator window. The program reads one option of its
// own, "--language ru|en"; every other argument is left to the toolkit.
#include "QuadratureApp.h"
#include "WindowLanguage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// On X11 and Wayland desktops the toolkit aborts without a display; say so in
// one line instead. A platform chosen explicitly (offscreen, vnc, ...) is
// left to the toolkit.
bool DisplayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    const char* name = slash != nullptr ? slash + 1 : (argc > 0 ? argv[0] : "quadrature");
    const window_language::LanguageOption language =
        window_language::ReadLanguageOption(argc, argv);
    if (!language.refusal.empty()) {
        std::fprintf(stderr, "%s: %s\n", name, language.refusal.c_str());
        return 2;
    }
    if (!DisplayAvailable()) {
        std::fprintf(
            stderr,
            "%s: no display to open the window on; without a desktop, try: xvfb-run ./run\n", name);
        return 1;
    }
    CQuadratureApp app(argc, argv, language.language);
    app.InitInstance();
    return 0;
}
