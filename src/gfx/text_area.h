// Where text may stand. The text screens' pictures (the options' and the
// help's backdrops) draw a double frame whose inner line lies this far in
// from each edge; text keeps a pixel clear of it. The picture tool draws the
// frame from the same numbers.
#pragma once

const int FRAME_LINE_INSET = 5; // the inner line; the outer one lies 2 pixels further out
const int TEXT_AREA_LEFT = FRAME_LINE_INSET + 1;
const int TEXT_AREA_TOP = FRAME_LINE_INSET + 1;
const int TEXT_AREA_RIGHT = 319 - FRAME_LINE_INSET - 1;  // 313, the last column text may use
const int TEXT_AREA_BOTTOM = 239 - FRAME_LINE_INSET - 1; // 233, the last row

// Characters of the 6x10 font that fit from x to the text area's right edge.
inline int columns_from(int x)
{
    return (TEXT_AREA_RIGHT + 1 - x) / 6;
}
