// A stand-in for the handheld's FAT card under the game's file calls
// (platform/card.h): names are found whatever their case, as on FAT, where
// "GAME_1.TXT" and "game_1.txt" are one file; permission bits cannot be set
// (fchmod does nothing); a card has no symbolic links (readlink finds none);
// and while it is in place, hard and symbolic links are refused with EPERM
// whoever asks for them in this process, as Linux refuses them on FAT.
#pragma once

#include <string>

void install_fat_card();
// The real calls again (card_use_defaults), links allowed again.
void remove_fat_card();

// The name on the card that `path` stands for: each part as an existing
// entry spells it, whatever the case of `path`, the rest as given.
std::string fat_name(const char *path);

// The FAT card for as long as it lives.
struct on_fat_card {
    on_fat_card() { install_fat_card(); }
    ~on_fat_card() { remove_fat_card(); }
    on_fat_card(const on_fat_card &) = delete;
    on_fat_card &operator=(const on_fat_card &) = delete;
};
