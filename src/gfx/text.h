// The 6x10 bitmap font and the two ways of drawing text with it.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct SDL_Surface;

// 256 glyphs of 10 rows; within a row bit 5 is the leftmost pixel.
extern const uint8_t font_6x10[256 * 10];

extern const uint8_t *font_glyphs;
extern int font_width;
extern int font_height;

// Picture whose pixels fill the background of backdrop text, or null.
extern SDL_Surface *text_backdrop;

void select_font_6x10();
void draw_glyph(int x, int y, uint32_t fg, uint32_t bg, uint8_t code, int draw_fg, int draw_bg);
void draw_text(int x, int y, const char *text, uint32_t value);
uint8_t utf8_pair_to_latin1(uint8_t lead, uint8_t next);
// Black outside the picture's own area, so a picture smaller than the screen is safe.
uint32_t backdrop_pixel(int x, int y);
// The picture itself when its pixels already begin with 8-bit red, green and blue
// bytes; otherwise a truecolour copy (the original is freed). Null stays null.
SDL_Surface *make_backdrop_readable(SDL_Surface *picture);
// A backdrop picture the game keeps for the whole run (until forget_backdrop_pixels):
// its pixels are mapped to the screen's format once, so that backdrop text over it
// copies them instead of mapping each one again.
void keep_backdrop_pixels(SDL_Surface *picture);
void forget_backdrop_pixels();
void draw_glyph_on_backdrop(int x, int y, uint32_t value, uint8_t code);
void draw_text_on_backdrop(int x, int y, const char *text, uint32_t value);
// Null in the game. A test sets it to see every text drawn, and where, before
// it is drawn: that is how the tests hold each screen's lines inside it.
extern void (*text_watch)(int x, int y, const char *text);

// Makes text exactly n characters long: padded with spaces or cut.
// The buffer must hold at least n + 1 bytes.
void pad_text(char *text, int n);

// The text in at most `columns` characters: when it is longer, its middle
// gives way to "...", since the start and the end of a line say the most.
std::string fit_text(const std::string &text, int columns);
// The text in lines of at most `columns` characters, broken where it may
// best be: at a gap of two spaces (between the parts of a list), else after
// a comma, else at a space, else inside a word; lines after the first begin
// with `indent` spaces. An empty text is one empty line.
std::vector<std::string> wrap_text(const std::string &text, int columns, int indent);
