// Resetting the picture cache between tests; the game itself never drops a picture.
#pragma once

// Frees every picture and sets every load-pending flag again, as at program start,
// and clears the text backdrop. Defined beside the pictures in gfx/images.cpp.
void forget_pictures();
