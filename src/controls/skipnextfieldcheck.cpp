/*
 * Holds one flag that stays set until TakeSkipNextFieldCheck reads it or a caller sets it false;
 * SkipNextFieldCheck only looks.
 */
#include "controls/skipnextfieldcheck.h"

namespace lumo {
namespace {

bool g_bSkipNextFieldCheck = false;

} // namespace

void SetSkipNextFieldCheck(bool skip)
{
    g_bSkipNextFieldCheck = skip;
}

bool SkipNextFieldCheck()
{
    return g_bSkipNextFieldCheck;
}

bool TakeSkipNextFieldCheck()
{
    const bool skip = g_bSkipNextFieldCheck;
    g_bSkipNextFieldCheck = false;
    return skip;
}

} // namespace lumo
