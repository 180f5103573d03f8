#pragma once

// The C library's string routines for wide vector units can leave the upper
// halves of the vector registers in use. Until they are cleared, every SSE
// instruction of the code that follows pays a transition penalty, and
// reading rows runs the engine's calls and our decoding in turn, row after
// row: that made reading half again slower. Clearing them after each engine
// call costs about a cycle.
namespace db::detail {

inline void clearUpperVectorState()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__AVX__)
    // Code built for AVX clears them itself; older processors have no such
    // state (and no such instruction).
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        __asm__ volatile("vzeroupper");
#endif
}

} // namespace db::detail
