#pragma once
// The "Paused" card with its Home button, and the HUD's pause button: they show, hide and freeze
// the game as told. When a pause is allowed is the screen controller's to decide.
#include "engine/Handle.h"
#include "engine/Object.h"

class PauseCard {
public:
    // The HUD's pause button (shown only while a pause is allowed), the card and its Home
    // button (shown only in a level).
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> homeButton;
    // The object whose hooks and routines keep running while the game is paused: it reads the
    // pause keys every frame and runs the card's Home.
    engine::Ref<engine::GameObject> keeper;

    void ShowButton(bool shown);
    bool HomeShown() const;
    // The card up (with its Home or without), the music ducked, all but the keeper frozen.
    void Open(bool withHome);
    // The card down, the music back, the game running again.
    void Close();
};
