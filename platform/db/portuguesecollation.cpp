#include "platform/db/portuguesecollation.h"

#include <algorithm>
#include <cstring>
#include <unicode/ucol.h>

namespace db {

namespace {

// One collator for the process; ICU collators are safe to share for comparing
// once opened (the program uses its connections on one thread anyway).
UCollator* portugueseCollator()
{
    static UCollator* c = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* col = ucol_open("pt_BR", &status);
        if (U_FAILURE(status))
            return static_cast<UCollator*>(nullptr);
        return col;
    }();
    return c;
}

} // namespace

int comparePortuguese(const char* a, int aLength, const char* b, int bLength)
{
    UCollator* col = portugueseCollator();
    if (!col) {
        const int n = std::min(aLength, bLength);
        const int r = std::memcmp(a, b, static_cast<size_t>(n));
        return r != 0 ? r : aLength - bLength;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(col, a, aLength, b, bLength, &status);
    if (U_FAILURE(status))
        return 0;
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

int portugueseCollation(void*, int aLength, const void* a, int bLength, const void* b)
{
    return comparePortuguese(static_cast<const char*>(a), aLength, static_cast<const char*>(b),
                             bLength);
}

} // namespace db
