/*
 * Converts an outline's rectangle between grid units and pixels, overwriting the other stored
 * form, and snaps pixel rectangles to the grid.
 */
#include "rect_tr.h"

#include <cstdint>

namespace morva {

namespace {
// Integer division truncating toward zero, safe for a zero divisor (a grid
// step of 0 can come from a damaged file).
int divide(int a, int b)
{
    if (b == 0)
        return 0;
    // INT_MIN divided by -1 does not fit an int and can trap, so the negation is done in 64 bits.
    if (b == -1)
        return static_cast<int>(-static_cast<int64_t>(a));
    return a / b;
}

int multiply(int a, int b) { return static_cast<int>(static_cast<int64_t>(a) * b); }

// gx * truncate(value / gx + 0.5), the quotient in single precision.
int roundQuotientToStep(float quotient, int step)
{
    double r = static_cast<double>(quotient) + 0.5;
    // The range test is negated so that NaN fails it too; converting such a value to int would be
    // undefined.
    if (!(r > -2147483648.0 && r < 2147483648.0))
        return 0;
    return multiply(step, static_cast<int>(r));
}
} // namespace

void CRectTr::pixelsFromGrid(int gx, int gy)
{
    m_rect = {multiply(m_grid.left, gx), multiply(m_grid.top, gy), multiply(m_grid.right, gx), multiply(m_grid.bottom, gy)};
}

// Remainders are dropped: 23 pixels at step 8 become 2, which converts back to 16.
void CRectTr::gridFromPixels(int gx, int gy)
{
    m_grid = {divide(m_rect.left, gx), divide(m_rect.top, gy), divide(m_rect.right, gx), divide(m_rect.bottom, gy)};
}

Rect snapToGrid(const Rect &r, int gx, int gy)
{
    if (gx <= 0 || gy <= 0)
        return r;
    uint32_t width = static_cast<uint32_t>(r.right) - static_cast<uint32_t>(r.left);
    uint32_t height = static_cast<uint32_t>(r.bottom) - static_cast<uint32_t>(r.top);
    int left = roundQuotientToStep(static_cast<float>(r.left) / static_cast<float>(gx), gx);
    int top = roundQuotientToStep(static_cast<float>(r.top) / static_cast<float>(gy), gy);
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // A side shorter than one step becomes a whole step, where 3 pixels at step 8 would round to
    // 0. 12 pixels give 1.5 + 0.5 = 2 steps, so 16.
    int newWidth = width / static_cast<uint32_t>(gx) == 0
                       ? gx
                       : roundQuotientToStep(static_cast<float>(width) / static_cast<float>(gx), gx);
    int newHeight = height / static_cast<uint32_t>(gy) == 0
                        ? gy
                        : roundQuotientToStep(static_cast<float>(height) / static_cast<float>(gy), gy);
    return {left, top, left + newWidth, top + newHeight};
}

} // namespace morva
