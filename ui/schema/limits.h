#pragma once
// What a layout may ask for: sizes that fit a desktop program, so that no value can make
// a window nobody sees, an allocation nobody can afford, or arithmetic that overflows.

inline constexpr int kMaxClientSide = 8192;   // client width and height, from 1
inline constexpr int kMaxCoordinate = 16384;  // window and control positions (±) and control sizes
inline constexpr int kMaxFontPixels = 400;    // character height
inline constexpr int kMaxItemHeight = 400;    // a list row, from 1
