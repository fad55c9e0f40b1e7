// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecimalSeparator.h"

#include "Utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <clocale>
#include <langinfo.h>
#endif

namespace {

// Turns the platform's regional setting into the separator shown in results.
// ReadUserDecimalSeparator fetches the raw text, from the registry on Windows and from a locale
// object elsewhere, and hands it to SeparatorFromSetting, which keeps one leading character. A
// failed read is handed on as an empty setting, so the fallback to "." is decided in one place.
constexpr std::string_view kFallbackSeparator = ".";

} // namespace

std::string SeparatorFromSetting(std::string_view setting)
{
    if (setting.empty() || setting.front() == '\0')
        return std::string(kFallbackSeparator);
    // The length counts bytes, so a separator of several bytes stays whole and whatever follows it
    // is dropped.
    const std::size_t length = field_rules::DecodeUtf8(setting).length;
    if (length == 0)
        return std::string(kFallbackSeparator);
    return std::string(setting.substr(0, length));
}

#ifdef _WIN32

std::string ReadUserDecimalSeparator()
{
    std::string setting;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return SeparatorFromSetting(setting);
    char buffer[128];
    DWORD size = sizeof buffer;
    if (RegQueryValueExA(key, "sDecimal", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer),
                         &size) == ERROR_SUCCESS) {
        const std::string_view data(buffer, size);
        // Registry text may or may not end in a null, which size then counts. Cutting at the first
        // null handles both: when none is found, substr takes all the data.
        setting = data.substr(0, data.find('\0'));
    }
    RegCloseKey(key);
    return SeparatorFromSetting(setting);
}

#else

std::string ReadUserDecimalSeparator()
{
    // A private locale object: the process-wide locale is neither read nor
    // changed, and the environment is consulted anew at every call.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr))
        return SeparatorFromSetting({});
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    // The radix text belongs to the locale object, so it has to be copied before freelocale.
    std::string separator = SeparatorFromSetting(radix != nullptr ? radix : "");
    freelocale(numeric);
    return separator;
}

#endif
