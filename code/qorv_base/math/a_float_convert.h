#pragma once
// Checked conversions of a float from game data or a save into an integer type, and the finite test
// the readers share. Truncation toward zero; NaN gives the caller's stated value and values beyond the
// target type clamp to its range, so no input is undefined. Pure functions, any thread.
#include <cmath>
#include <concepts>
#include <limits>

namespace Qorv::Math {

// Truncates toward zero into T; NaN gives nanValue, values beyond T's range give its nearest bound.
template <std::integral T, std::floating_point F>
constexpr T SaturatingCast(F value, T nanValue = T{}) noexcept
{
    if (std::isnan(value)) return nanValue;
    // T's maximum is 2^k - 1, which F rounds up to 2^k where it has too few digits: at or above it, clamp.
    if (value >= static_cast<F>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (value <= static_cast<F>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

// Rounds half away from zero into T, with SaturatingCast's NaN and range rules.
template <std::integral T, std::floating_point F>
constexpr T SaturatingRound(F value, T nanValue = T{}) noexcept
{
    return SaturatingCast<T>(std::round(value), nanValue);
}

// Rounds toward minus infinity into T, with SaturatingCast's NaN and range rules.
template <std::integral T, std::floating_point F>
constexpr T SaturatingFloor(F value, T nanValue = T{}) noexcept
{
    return SaturatingCast<T>(std::floor(value), nanValue);
}

// The value when it is finite, otherwise the fallback.
template <std::floating_point F>
constexpr F FiniteOr(F value, F fallback) noexcept
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace Qorv::Math
