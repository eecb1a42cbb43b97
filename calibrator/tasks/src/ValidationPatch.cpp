/*
 * Builds a patch, marked grey when all three values are equal.
 */
#include "tasks/ValidationPatch.h"

ValidationPatch::ValidationPatch(int64_t red, int64_t green, int64_t blue)
    : Red(red), Green(green), Blue(blue), IsGray(red == green && green == blue) {}
