#pragma once

// The configuration keys below HKEY_CURRENT_USER.
inline constexpr const char* kVantrelKey = "Software\\Qerano\\Vantrel";                // parent
inline constexpr const char* kConfigKey = "Software\\Qerano\\Vantrel\\Config";         // settings
inline constexpr const char* kWavelengthKey = "Software\\Qerano\\Vantrel\\Wavelength"; // colours
inline constexpr const char* kMethodsKey = "Software\\Qerano\\Vantrel\\Methods";       // catalogue
inline constexpr const char* kTouchesKey = "Software\\Qerano\\Vantrel\\Touches"; // touch catalogue
