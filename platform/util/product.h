#pragma once

// What names this program among the systems that share the administrative
// database, and the few codes of that database it is built around.

namespace util {

// The title of the program, of its main window and of message boxes that name no other.
inline constexpr char kApplicationTitle[] = "Sistema Trelmo";

// The program's rows in the shared security and version tables (cd_sistema).
inline constexpr char kSystemCode[] = "trelmosis";

// The built-in version, six digits: compared with the stored versions as a number.
inline constexpr char kVersion[] = "003090";

constexpr int versionNumber(const char* digits)
{
    int n = 0;
    for (; *digits; ++digits)
        n = n * 10 + (*digits - '0');
    return n;
}
inline constexpr int kVersionNumber = versionNumber(kVersion);

// The graduate chamber: its commission and the groups its members receive
// (the president's group for acting type 5, the members' group otherwise).
inline constexpr int kChamberCommission = 118;
inline constexpr int kChamberPresidentGroup = 209;
inline constexpr int kChamberMemberGroup = 277;

} // namespace util
